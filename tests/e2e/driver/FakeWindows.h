#pragma once
#include <windows.h>

#include <string>

// Plain visible top-level windows owned by the driver, standing in for
// another program's windows (another installer already running, say). Like
// a form of the kit, each carries its class name as its kit name.
HWND CreateFakeWindow(const std::wstring& className, const std::wstring& title);
// Destroys a window made by CreateFakeWindow; throws CommandError for any other.
void DestroyFakeWindow(HWND window);
