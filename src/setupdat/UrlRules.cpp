#include "setupdat/UrlRules.h"

#include "base/AsciiText.h"
#include "base/UnicodeConvert.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

// The rule reads: scheme "://" [a-z0-9.-]+ "." [a-z]{2,3} (":" [a-z0-9]*)? "/"?
// rest* final, with rest [a-z0-9-._?,'/\+&%$#=~] and final [^.,)(\s]. Written
// as that, a repeated group keeps a backtracking frame per character and every
// dot of the host makes the engine try the rest of the text again. This is the
// same language in two branches that each pass over the text a bounded number
// of times: without a port, the text after the scheme is rest characters and a
// final one, and its leading run of host characters holds a dot and two letters
// with at least one character after them; with a port, the host ends in a dot
// and two or three letters right before the colon. "/?" and the port's
// characters are rest characters already.
constexpr std::string_view UrlPattern =
    R"(^(?:http|https|ftp)://(?:)"
    R"((?=[a-z0-9\-.]+?\.[a-z]{2}(?s:.))[a-z0-9\-._?,'/\\+&%$#=~]*[^.,)(\s]$)"
    R"(|(?>[a-z0-9\-.]+\.[a-z]{2,3}:)[a-z0-9\-._?,'/\\+&%$#=~]*[^.,)(\s]$))";

// Explicit bounds, so that no text can make the engine run or grow without
// end; the pattern needs a few steps per character and no nesting.
constexpr uint32_t UrlMatchLimit = 64 * MaxUrlLength;
constexpr uint32_t UrlDepthLimit = 64;

struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchContextDeleter {
    void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

const pcre2_code* UrlExpression()
{
    static const std::unique_ptr<pcre2_code, CodeDeleter> code = [] {
        int error;
        PCRE2_SIZE offset;
        // "Whole of the text" is meant literally: $ must not accept a trailing line feed.
        pcre2_code* compiled = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(UrlPattern.data()), UrlPattern.size(),
                                             PCRE2_CASELESS | PCRE2_UTF | PCRE2_DOLLAR_ENDONLY, &error, &offset,
                                             nullptr);
        if (!compiled) throw std::logic_error("the web address pattern does not compile");
        return std::unique_ptr<pcre2_code, CodeDeleter>(compiled);
    }();
    return code.get();
}

pcre2_match_context* UrlMatchContext()
{
    static const std::unique_ptr<pcre2_match_context, MatchContextDeleter> context = [] {
        std::unique_ptr<pcre2_match_context, MatchContextDeleter> made(pcre2_match_context_create(nullptr));
        if (!made) throw std::bad_alloc();
        pcre2_set_match_limit(made.get(), UrlMatchLimit);
        pcre2_set_depth_limit(made.get(), UrlDepthLimit);
        return made;
    }();
    return context.get();
}

bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

// Inside a quoted value a backslash escapes only a quote or a backslash, so a
// Windows path sent unescaped keeps its separators and is still cut to its name.
bool IsQuotedPair(std::wstring_view text, size_t at)
{
    return text[at] == L'\\' && at + 1 < text.size() && (text[at + 1] == L'"' || text[at + 1] == L'\\');
}

std::vector<std::wstring_view> HeaderParameters(std::wstring_view header)
{
    std::vector<std::wstring_view> parameters;
    bool quoted = false;
    size_t start = 0;
    for (size_t at = 0; at < header.size(); ++at) {
        if (quoted && IsQuotedPair(header, at)) ++at;
        else if (header[at] == L'"') quoted = !quoted;
        else if (header[at] == L';' && !quoted) {
            parameters.push_back(header.substr(start, at - start));
            start = at + 1;
        }
    }
    parameters.push_back(header.substr(start));
    return parameters;
}

std::wstring Unquoted(std::wstring_view value)
{
    if (value.empty() || value.front() != L'"') return std::wstring(value);
    std::wstring out;
    for (size_t at = 1; at < value.size() && value[at] != L'"'; ++at) {
        if (IsQuotedPair(value, at)) ++at;
        out += value[at];
    }
    return out;
}

bool IsInvalidInWindowsName(wchar_t c)
{
    return c < 0x20 || std::wstring_view(L"<>:\"/\\|?*").find(c) != std::wstring_view::npos;
}

bool IsDeviceName(std::wstring_view name)
{
    const std::wstring stem = AsciiUppered(Trimmed(name.substr(0, name.find(L'.')), L" "));
    static constexpr std::array<std::wstring_view, 6> plain = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    if (std::ranges::find(plain, stem) != plain.end()) return true;
    return stem.size() == 4 && (stem.starts_with(L"COM") || stem.starts_with(L"LPT")) &&
           std::wstring_view(L"0123456789\u00B9\u00B2\u00B3").find(stem[3]) != std::wstring_view::npos;
}

} // namespace

bool IsValidUrl(const std::wstring& url)
{
    if (url.size() > MaxUrlLength) return false;
    std::wstring text = AsciiLowered(url);
    std::ranges::replace(text, L'\\', L'/');
    const std::string subject = Utf8FromWide(text);
    const pcre2_code* expression = UrlExpression();
    std::unique_ptr<pcre2_match_data, MatchDataDeleter> match(pcre2_match_data_create_from_pattern(expression, nullptr));
    // A limit that is reached counts as no match: such a text is no address anyone meant.
    return pcre2_match(expression, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0, match.get(),
                       UrlMatchContext()) >= 0;
}

std::wstring NormaliseAddress(const std::wstring& address)
{
    std::wstring out = address;
    if (size_t at = out.find(L"/\\"); at != std::wstring::npos) out.erase(at + 1, 1);
    if (size_t at = out.find(L'\\'); at != std::wstring::npos) out[at] = L'/';
    return out;
}

std::wstring WebSourceAddress(const std::wstring& source, const std::wstring& fileName)
{
    if (!source.empty() && source.back() == L'\\') return source + fileName;
    return source + L'\\' + fileName;
}

std::wstring ContentDispositionFileName(const std::wstring& header)
{
    for (std::wstring_view parameter : HeaderParameters(header)) {
        const size_t equals = parameter.find(L'=');
        if (equals == std::wstring_view::npos) continue;
        if (EqualIgnoringAsciiCase(Trimmed(parameter.substr(0, equals)), L"filename"))
            return Unquoted(Trimmed(parameter.substr(equals + 1)));
    }
    return {};
}

std::wstring PlainFileName(const std::wstring& suggested)
{
    std::wstring name = suggested.substr(suggested.find_last_of(L"/\\") + 1);
    if (name.size() >= 2 && name[1] == L':' && IsAsciiLetter(name[0])) name.erase(0, 2);
    std::erase_if(name, IsInvalidInWindowsName);
    // Windows drops trailing dots and blanks, which would turn ".." into a way out of the folder.
    name = std::wstring(Trimmed(name, L" "));
    while (!name.empty() && (name.back() == L'.' || name.back() == L' ')) name.pop_back();
    if (name.empty() || IsDeviceName(name)) return {};
    return name;
}

std::wstring LastPathSegment(const std::wstring& address)
{
    const std::wstring_view whole = address;
    const std::wstring_view withoutQuery = whole.substr(0, whole.find_first_of(L"?#"));
    const size_t scheme = withoutQuery.find(L"://");
    const size_t pathStart = withoutQuery.find(L'/', scheme == std::wstring_view::npos ? 0 : scheme + 3);
    if (pathStart == std::wstring_view::npos) return {};
    return std::wstring(withoutQuery.substr(withoutQuery.find_last_of(L'/') + 1));
}

std::wstring DownloadFileName(const std::wstring& contentDisposition, const std::wstring& address)
{
    std::wstring suggested = PlainFileName(ContentDispositionFileName(contentDisposition));
    return suggested.empty() ? PlainFileName(LastPathSegment(address)) : suggested;
}
