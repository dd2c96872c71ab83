#pragma once
#include <string_view>

// Whether two paths name the same file as Windows compares names: equal but
// for letter case, by the file system's ordinal rule rather than a locale's.
bool SamePath(std::wstring_view a, std::wstring_view b);
