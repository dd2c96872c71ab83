#pragma once
#include <windows.h>

#include <string>
#include <vector>

// Prints the lines on a printer the user confirms in the system's print
// dialog. Without a default printer it does nothing and shows nothing.
void PrintLog(const std::vector<std::wstring>& lines, HWND owner);
