#pragma once
#include <string>
#include <vector>

// The log's lines as its files hold them: each line ended by CR LF, in the
// system's ANSI code page, replacing a file of that name. Throws Win32Error
// when the file cannot be written.
void WriteLogFile(const std::wstring& path, const std::vector<std::wstring>& lines);
