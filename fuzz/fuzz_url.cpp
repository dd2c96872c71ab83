// The address rules, on an address (first line) and a Content-Disposition
// header (second line) as a server may send them. A name taken for a file is
// never empty and stays inside the temporary folder: no separator, drive,
// "..", trailing dot or blank, or device name. Short addresses are decided as
// the rule as first written decides them.
#include "FuzzInput.h"

#include "base/UnicodeConvert.h"
#include "setupdat/UrlRules.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Slow on long texts (a backtracking frame per character), so only the short
// ones are compared.
bool MatchesTheRuleAsFirstWritten(const std::wstring& url)
{
    static pcre2_code* rule = [] {
        const char* pattern = R"(^(http|https|ftp)\://[a-zA-Z0-9\-\.]+\.[a-zA-Z]{2,3}(:[a-zA-Z0-9]*)?/?)"
                              R"(([a-zA-Z0-9\-\._\?\,\'/\\\+&%\$#\=~])*[^\.\,\)\(\s]$)";
        int error;
        PCRE2_SIZE offset;
        return pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED,
                             PCRE2_CASELESS | PCRE2_UTF | PCRE2_DOLLAR_ENDONLY, &error, &offset, nullptr);
    }();
    static pcre2_match_data* match = pcre2_match_data_create(16, nullptr);
    std::wstring text = url;
    for (wchar_t& c : text) {
        if (c == L'\\') c = L'/';
        if (c >= L'A' && c <= L'Z') c = wchar_t(c - L'A' + L'a');
    }
    const std::string subject = Utf8FromWide(text);
    return pcre2_match(rule, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0, match, nullptr) >= 0;
}

bool IsDeviceName(std::wstring name)
{
    name = name.substr(0, name.find(L'.'));
    while (!name.empty() && name.back() == L' ') name.pop_back();
    std::ranges::transform(name, name.begin(), [](wchar_t c) { return c >= L'a' && c <= L'z' ? wchar_t(c - 32) : c; });
    static const std::array<std::wstring, 6> plain = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    if (std::ranges::find(plain, name) != plain.end()) return true;
    return name.size() == 4 && (name.starts_with(L"COM") || name.starts_with(L"LPT")) &&
           std::wstring_view(L"0123456789\u00B9\u00B2\u00B3").find(name[3]) != std::wstring_view::npos;
}

void RequireSafeFileName(const std::wstring& name)
{
    FUZZ_REQUIRE(!name.empty());
    FUZZ_REQUIRE(name.find_first_of(L"/\\:") == std::wstring::npos);
    FUZZ_REQUIRE(name.back() != L'.' && name.back() != L' ');
    FUZZ_REQUIRE(name != L"..");
    FUZZ_REQUIRE(std::ranges::none_of(name, [](wchar_t c) { return c < 0x20; }));
    FUZZ_REQUIRE(!IsDeviceName(name));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string_view> lines = FuzzLines(FuzzBytes(data, size));
    const std::wstring address = WideFromUtf8(lines[0]);
    const std::wstring header = lines.size() > 1 ? WideFromUtf8(lines[1]) : std::wstring();

    const bool valid = IsValidUrl(address);
    if (address.size() <= 256) FUZZ_REQUIRE(valid == MatchesTheRuleAsFirstWritten(address));
    if (address.size() > MaxUrlLength) FUZZ_REQUIRE(!valid);
    IsValidUrl(NormaliseAddress(address));

    const std::wstring suggested = PlainFileName(ContentDispositionFileName(header));
    if (!suggested.empty()) RequireSafeFileName(suggested);
    const std::wstring name = DownloadFileName(header, address);
    if (!name.empty()) RequireSafeFileName(name);
    FUZZ_REQUIRE(suggested.empty() || name == suggested);
    return 0;
}
