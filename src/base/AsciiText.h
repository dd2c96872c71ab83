#pragma once
#include <algorithm>
#include <string>
#include <string_view>

// Case and blanks of text whose rules are ASCII by definition: names of XML
// elements, INI keys, HTTP headers, encodings, language codes and drive
// letters. No locale takes part, so the result is the same on every system.

template <typename Char>
constexpr Char AsciiLower(Char c)
{
    return (c >= Char('A') && c <= Char('Z')) ? Char(c - Char('A') + Char('a')) : c;
}

template <typename Char>
constexpr Char AsciiUpper(Char c)
{
    return (c >= Char('a') && c <= Char('z')) ? Char(c - Char('a') + Char('A')) : c;
}

std::string AsciiLowered(std::string_view text);
std::wstring AsciiLowered(std::wstring_view text);
std::wstring AsciiUppered(std::wstring_view text);

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);
bool EqualIgnoringAsciiCase(std::wstring_view a, std::wstring_view b);

// The text without any of `blanks` at either end.
std::string_view Trimmed(std::string_view text, std::string_view blanks = " \t");
std::wstring_view Trimmed(std::wstring_view text, std::wstring_view blanks = L" \t");

// The text without the characters that `isBlank` picks at either end.
template <typename Predicate>
std::wstring_view TrimmedIf(std::wstring_view text, Predicate isBlank)
{
    const auto first = std::find_if_not(text.begin(), text.end(), isBlank);
    const auto last = std::find_if_not(text.rbegin(), std::make_reverse_iterator(first), isBlank).base();
    return text.substr(size_t(first - text.begin()), size_t(last - first));
}
