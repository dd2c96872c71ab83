#pragma once
#include <string>

// True when the text holds, anywhere, a drive prefix ("c:\") or a network
// prefix ("\\server\share\"); a bare folder name or a switch fails.
bool IsValidFolderPath(const std::wstring& path);

// Argument 1 as the installer uses it: double quotes become blanks and
// characters up to and including the blank are trimmed from both ends.
std::wstring NormaliseFirstArgument(const std::wstring& argument);
