#pragma once
#include <windows.h>

#include <string>
#include <vector>

// Prints the lines on a printer the user confirms in the system's print
// dialog. False, without any window, when the system has no printer: the
// caller tells the user in the user's language, which the system's dialog
// would not speak.
bool PrintLog(const std::vector<std::wstring>& lines, HWND owner);
