#pragma once
#include <windows.h>

#include <string>

// Saves what a window shows, frame included, as a 24-bit BMP file.
// Throws Win32Error when the image cannot be taken or written.
void SaveWindowImage(HWND window, const std::wstring& fileName);
