/*
 * Searches a lower-cased copy of the text for a drive or share prefix at each position, so the
 * helpers need to test small letters only. Cleaning the first argument is a separate step that
 * checks no path.
 */
#include "base/FolderPath.h"

#include "base/AsciiText.h"

#include <algorithm>

namespace {
bool IsNameChar(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'_' || c == L'.' || c == L'$' ||
           c == L'-' || c == L' ';
}

bool DrivePrefixAt(const std::wstring& s, size_t i)
{
    // All three characters must be present: "c:\" passes, "c:" does not.
    return i + 2 < s.size() && s[i] >= L'a' && s[i] <= L'z' && s[i + 1] == L':' && s[i + 2] == L'\\';
}

// Reads one or more name characters starting at i; returns the index past them, or npos when none.
size_t SkipName(const std::wstring& s, size_t i)
{
    size_t start = i;
    while (i < s.size() && IsNameChar(s[i])) ++i;
    return i == start ? std::wstring::npos : i;
}

bool NetworkPrefixAt(const std::wstring& s, size_t i)
{
    if (s.compare(i, 2, L"\\\\") != 0) return false;
    size_t afterServer = SkipName(s, i + 2);
    if (afterServer == std::wstring::npos || afterServer >= s.size() || s[afterServer] != L'\\') return false;
    size_t afterShare = SkipName(s, afterServer + 1);
    // The share must be closed by a backslash: "\\srv\data\" passes, "\\srv\data" does not.
    return afterShare != std::wstring::npos && afterShare < s.size() && s[afterShare] == L'\\';
}
}

bool IsValidFolderPath(const std::wstring& path)
{
    const std::wstring lower = AsciiLowered(path);
    for (size_t i = 0; i < lower.size(); ++i)
        if (DrivePrefixAt(lower, i) || NetworkPrefixAt(lower, i)) return true;
    return false;
}

std::wstring NormaliseFirstArgument(const std::wstring& argument)
{
    std::wstring text(argument);
    std::replace(text.begin(), text.end(), L'"', L' ');
    // Quotes are blanks by now, so a quoted C:\App loses both, while blanks inside the path stay.
    return std::wstring(TrimmedIf(text, [](wchar_t c) { return unsigned(c) <= 32; }));
}
