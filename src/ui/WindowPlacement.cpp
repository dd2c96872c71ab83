/*
 * Compares the window's present rectangle, mapped from screen to parent coordinates, before moving
 * it.
 */
#include "ui/WindowPlacement.h"

void MoveChildWindow(HWND window, const RECT& r)
{
    RECT now;
    if (GetWindowRect(window, &now)) {
        MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&now), 2);
        if (EqualRect(&now, &r)) return;
    }
    MoveWindow(window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}
