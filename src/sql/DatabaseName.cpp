/*
 * Checks a typed database name by matching its UTF-8 form against one Unicode-aware PCRE2 pattern.
 * CheckDatabaseName sorts out blank names first, so that they are reported as Empty and not as
 * Invalid.
 */
#include "sql/DatabaseName.h"

#include "base/AsciiText.h"
#include "base/UnicodeConvert.h"

// Must stand before the include: pcre2.h maps its generic names to the functions of this width,
// here the UTF-8 ones.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>
#include <stdexcept>
#include <string_view>

namespace {
// Letters by their general categories rather than \w, which would also take
// the connector punctuation and the marks; digits are Nd only.
constexpr std::string_view IdentifierPattern =
    R"(\A[\p{Lu}\p{Ll}\p{Lt}\p{Lm}\p{Lo}_][\p{Lu}\p{Ll}\p{Lt}\p{Lm}\p{Lo}\p{Nd}_]*\z)";

struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

// Compiled on the first call and kept for the rest of the program, so callers must not free the
// pointer.
const pcre2_code* IdentifierExpression()
{
    static const std::unique_ptr<pcre2_code, CodeDeleter> code = [] {
        int error;
        PCRE2_SIZE offset;
        pcre2_code* compiled = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(IdentifierPattern.data()),
                                             IdentifierPattern.size(), PCRE2_UTF | PCRE2_UCP, &error, &offset,
                                             nullptr);
        if (!compiled) throw std::logic_error("the database name pattern does not compile");
        return std::unique_ptr<pcre2_code, CodeDeleter>(compiled);
    }();
    return code.get();
}

// Takes control characters as well as the space; a no-break space (160) is not blank here and ends
// as Invalid.
bool IsBlank(wchar_t c)
{
    return static_cast<unsigned>(c) <= 32;
}

bool IsIdentifier(const std::wstring& name)
{
    // A lone surrogate becomes U+FFFD here, which is no letter: refused like any other symbol.
    const std::string utf8 = Utf8FromWide(name);
    const std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(
        pcre2_match_data_create_from_pattern(IdentifierExpression(), nullptr));
    if (!data) throw std::bad_alloc();
    // Both "no match" and matching errors are negative, so an error refuses the name.
    return pcre2_match(IdentifierExpression(), reinterpret_cast<PCRE2_SPTR>(utf8.data()), utf8.size(), 0, 0,
                       data.get(), nullptr) >= 0;
}
}

TDatabaseNameCheck CheckDatabaseName(const std::wstring& name)
{
    if (TrimmedIf(name, IsBlank).empty()) return TDatabaseNameCheck::Empty;
    return IsIdentifier(name) ? TDatabaseNameCheck::Accepted : TDatabaseNameCheck::Invalid;
}
