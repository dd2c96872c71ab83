#pragma once
#include <string>

// The folder the system reports as temporary, always ending in a backslash.
std::wstring TempFolderPath();
