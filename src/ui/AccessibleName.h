#pragma once
#include <windows.h>

#include <string>

// Gives a window of a system class (an edit, a combo box) the name a screen
// reader announces for it, whatever the system would take: Wine names an edit
// after the label before it but a combo box not at all. The window answers
// with the system's own accessible object, renamed. `name` must live as long
// as the window.
void SetAccessibleName(HWND window, const std::wstring* name);
