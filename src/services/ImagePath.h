#pragma once
#include <string>
#include <string_view>

// The program of a service's registered image path: trailing blanks and
// control characters dropped, and the quotes around a path that is quoted
// as a whole removed. A path with arguments stays as it is, so that it
// matches no program path.
std::wstring_view ImagePathProgram(std::wstring_view imagePath);

// The target folder and a path inside it, joined by one backslash.
std::wstring PathInFolder(const std::wstring& folder, const std::wstring& relative);
