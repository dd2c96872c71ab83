/*
 * Converts between design and device pixels and finds the DPI to do it with. Newer user32
 * functions are looked up once and kept in function-local statics; where one is absent, older
 * calls based on the system's DPI take its place.
 */
#include "ui/Dpi.h"

#include "ui/DesignScale.h"

namespace {
// Looked up at run time so that the program still starts on systems older than Windows 10.
template <typename Function>
Function User32Function(const char* name)
{
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}
}

UINT SystemDpi()
{
    static auto getDpiForSystem = User32Function<UINT(WINAPI*)()>("GetDpiForSystem");
    if (getDpiForSystem) return getDpiForSystem();
    HDC screen = GetDC(nullptr);
    UINT dpi = UINT(GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    return dpi ? dpi : 96;
}

UINT DpiOfWindow(HWND window)
{
    static auto getDpiForWindow = User32Function<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
    // Zero covers a missing function, a null window and a failed call alike; each ends in the
    // system DPI.
    UINT dpi = (getDpiForWindow && window) ? getDpiForWindow(window) : 0;
    return dpi ? dpi : SystemDpi();
}

int Scale(int designPixels, UINT dpi) { return ScaleDesign(designPixels, int(dpi)); }

// MulDiv rounds to the nearest whole: 150 device pixels at 144 DPI give 100.
int Unscale(int devicePixels, UINT dpi) { return MulDiv(devicePixels, 96, int(dpi)); }

SIZE OuterSizeForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, UINT dpi)
{
    static auto adjustForDpi =
        User32Function<BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
    RECT r{0, 0, clientWidth, clientHeight};
    if (adjustForDpi)
        adjustForDpi(&r, style, FALSE, exStyle, dpi);
    else
        AdjustWindowRectEx(&r, style, FALSE, exStyle);
    return {r.right - r.left, r.bottom - r.top};
}
