#pragma once
#include "ui/Control.h"

// A control the user types into or picks from (edit, list, combo box): it
// paints its own background, white unless given a colour, and its text in
// its font's colour.
class TFieldControl : public TControl {
public:
    ~TFieldControl() override;

    COLORREF Color() const { return color_; }
    void SetColor(COLORREF color);
    HBRUSH ControlColor(HDC dc) override;

protected:
    TFieldControl(TWinControl* parent, std::wstring name);

private:
    COLORREF color_ = RGB(255, 255, 255);
    HBRUSH brush_ = nullptr;
};
