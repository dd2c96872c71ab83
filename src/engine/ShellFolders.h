#pragma once
#include <string>

// A folder of the current user's shell by its value name under the
// "Shell Folders" key ("Desktop", "Programs"); empty when the key or the
// value is missing.
std::wstring ShellFolder(const wchar_t* valueName);
