/*
 * Scrolls docked controls by shifting the area they are laid out in. Scroll bar and wheel messages
 * end in ScrollTo, which stores the wanted position unchecked and asks for a new layout;
 * LayoutArea then clamps it, updates the bar and returns the shifted area.
 */
#include "ui/ScrollBox.h"

#include "ui/Dpi.h"

#include <algorithm>

TScrollBox::TScrollBox(TWinControl* parent, std::wstring name) : TWinControl(parent, std::move(name))
{
    SetColor(parent->Color());
    CreateKitWindow(L"TScrollBox", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VISIBLE | WS_VSCROLL, 0,
                    parent->Handle());
}

int TScrollBox::ContentHeight() const
{
    int stacked = 0;
    // Hidden children and those docked in other ways add nothing to the height.
    for (auto& child : Children())
        if (child->Visible() && (child->Align() == TAlign::Top || child->Align() == TAlign::Bottom))
            stacked += Scale(child->Margins().top + child->Height() + child->Margins().bottom, Dpi());
    return stacked;
}

// Also keeps the scroll bar in step with the content, since every layout passes here.
RECT TScrollBox::LayoutArea()
{
    RECT client;
    GetClientRect(Handle(), &client);
    const int content = ContentHeight();
    // Content that shrank or a window that grew can leave the old position past the end, so it is
    // clamped on each layout.
    position_ = std::clamp(position_, 0, std::max(0, content - int(client.bottom)));
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS};
    // The system lets the thumb go no further than nMax - nPage + 1. With content 500 and a page
    // of 200 that is 499 - 200 + 1 = 300, the same limit as the clamp's.
    info.nMax = std::max(0, content - 1);
    info.nPage = UINT(client.bottom);
    info.nPos = position_;
    SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
    return {0, -position_, client.right, -position_ + std::max(content, int(client.bottom))};
}

void TScrollBox::ScrollTo(int position)
{
    position_ = position;
    Realign();
}

LRESULT TScrollBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const int line = Scale(16, Dpi());
    switch (message) {
    case WM_VSCROLL: {
        // The message itself carries only 16 bits of the thumb's position; nTrackPos has all 32.
        SCROLLINFO info{sizeof info, SIF_ALL};
        GetScrollInfo(Handle(), SB_VERT, &info);
        switch (LOWORD(wParam)) {
        case SB_LINEUP: ScrollTo(position_ - line); break;
        case SB_LINEDOWN: ScrollTo(position_ + line); break;
        case SB_PAGEUP: ScrollTo(position_ - int(info.nPage)); break;
        case SB_PAGEDOWN: ScrollTo(position_ + int(info.nPage)); break;
        case SB_THUMBTRACK: ScrollTo(info.nTrackPos); break;
        case SB_TOP: ScrollTo(0); break;
        // This lies past the last valid position, and the clamp in LayoutArea brings it back.
        case SB_BOTTOM: ScrollTo(info.nMax); break;
        }
        return 0;
    }
    case WM_MOUSEWHEEL:
        // A full notch is WHEEL_DELTA and moves three lines; a positive delta scrolls up.
        ScrollTo(position_ - GET_WHEEL_DELTA_WPARAM(wParam) * 3 * line / WHEEL_DELTA);
        return 0;
    }
    return TWinControl::WindowProc(message, wParam, lParam);
}
