#pragma once
#include <string>
#include <vector>

// Writes the lines as a new file in the system's ANSI code page, without a
// byte-order mark, each line (the last too) ended by CR LF. False, and the
// file left as it is, when a file of that name is there already; any other
// failure throws Win32Error and leaves no half-written file behind.
bool CreateNewAnsiTextFile(const std::wstring& path, const std::vector<std::wstring>& lines);
