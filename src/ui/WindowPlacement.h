#pragma once
#include <windows.h>

// Moves a child window to a rectangle of its parent's client area, unless it
// is there already: the layout places most windows where they already are,
// and each such move would still cost Wine a round of requests to its server.
void MoveChildWindow(HWND window, const RECT& r);
