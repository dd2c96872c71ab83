#pragma once
#include <windows.h>

#include <string>

// Starts a program with administrator rights through the shell's "runas"
// verb and returns once it has started, without waiting for it to end. The
// file is a full path: a program found by a search of the current folder
// could be one planted there. False when the shell did not start it (the
// user refused the prompt, the file is missing).
bool RunAsAdministrator(HWND owner, const std::wstring& file, const std::wstring& parameters);
