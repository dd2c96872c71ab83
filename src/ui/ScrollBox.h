#pragma once
#include "ui/Control.h"

// An area whose top- and bottom-docked controls may together be taller than
// it: a vertical scroll bar then lets the user move through them. Without a
// border.
class TScrollBox : public TWinControl {
public:
    TScrollBox(TWinControl* parent, std::wstring name);

    // Device pixels scrolled from the top.
    int ScrollPosition() const { return position_; }
    void ScrollTo(int position);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    RECT LayoutArea() override;

private:
    int ContentHeight() const;

    int position_ = 0;
};
