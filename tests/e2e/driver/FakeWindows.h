#pragma once
#include <windows.h>

#include <string>
#include <vector>

// Plain visible top-level windows owned by the driver, standing in for
// another program's windows (another installer already running, say). Like
// a form of the kit, each carries its class name as its kit name.
HWND CreateFakeWindow(const std::wstring& className, const std::wstring& title);
// Destroys a window made by CreateFakeWindow; throws CommandError for any other.
void DestroyFakeWindow(HWND window);
// The keys a fake window received, oldest first, each with the modifiers that
// GetKeyState reported held at that moment: "ctrl+shift+I", "alt+B", "112".
// Letters and digits are named by themselves, other keys by their number.
std::vector<std::wstring> FakeWindowKeys(HWND window);
