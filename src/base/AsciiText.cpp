/*
 * Changes case, compares and trims narrow and wide text; the public overloads only pass their
 * character type to shared templates. Case is mapped one character at a time, so the length stays
 * the same.
 */
#include "base/AsciiText.h"

namespace {
template <typename Char>
std::basic_string<Char> Mapped(std::basic_string_view<Char> text, Char (*map)(Char))
{
    std::basic_string<Char> out(text);
    std::ranges::transform(out, out.begin(), map);
    return out;
}

template <typename Char>
bool EqualFolded(std::basic_string_view<Char> a, std::basic_string_view<Char> b)
{
    // Texts of different length compare as unequal; neither is copied.
    return std::ranges::equal(a, b, [](Char x, Char y) { return AsciiLower(x) == AsciiLower(y); });
}

// The result is a view into text, so the caller's characters must outlive it.
template <typename Char>
std::basic_string_view<Char> TrimmedOf(std::basic_string_view<Char> text, std::basic_string_view<Char> blanks)
{
    const size_t first = text.find_first_not_of(blanks);
    // Empty text or nothing but blanks ends here; substr would throw on npos.
    if (first == text.npos) return {};
    // For " ab " with a blank to trim, first is 1 and the last kept index 2, so the length is 2.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}
}

std::string AsciiLowered(std::string_view text) { return Mapped(text, AsciiLower<char>); }
std::wstring AsciiLowered(std::wstring_view text) { return Mapped(text, AsciiLower<wchar_t>); }
std::wstring AsciiUppered(std::wstring_view text) { return Mapped(text, AsciiUpper<wchar_t>); }

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) { return EqualFolded(a, b); }
bool EqualIgnoringAsciiCase(std::wstring_view a, std::wstring_view b) { return EqualFolded(a, b); }

std::string_view Trimmed(std::string_view text, std::string_view blanks) { return TrimmedOf(text, blanks); }
std::wstring_view Trimmed(std::wstring_view text, std::wstring_view blanks) { return TrimmedOf(text, blanks); }
