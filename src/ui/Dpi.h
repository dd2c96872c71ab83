#pragma once
#include <windows.h>

// Design pixels are 96-DPI pixels; these turn them into device pixels.
UINT DpiOfWindow(HWND window);
UINT SystemDpi();
int Scale(int designPixels, UINT dpi);
// Device pixels back to design pixels.
int Unscale(int devicePixels, UINT dpi);
// Outer window size for a client size, for the window's style at that DPI.
SIZE OuterSizeForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, UINT dpi);
