#include "ui/FieldControl.h"

TFieldControl::TFieldControl(TWinControl* parent, std::wstring name) : TControl(parent, std::move(name))
{
    brush_ = CreateSolidBrush(color_);
}

TFieldControl::~TFieldControl() { DeleteObject(brush_); }

void TFieldControl::SetColor(COLORREF color)
{
    color_ = color;
    DeleteObject(brush_);
    brush_ = CreateSolidBrush(color_);
    if (Handle()) InvalidateRect(Handle(), nullptr, TRUE);
}

HBRUSH TFieldControl::ControlColor(HDC dc)
{
    SetTextColor(dc, Font().Color());
    // Opaque: an edit redraws only the characters that change, over their own background.
    SetBkColor(dc, color_);
    return brush_;
}
