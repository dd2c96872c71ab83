#pragma once
#include <windows.h>

#include <string>

// A font by name and pixel height (the character height at 96 DPI), with
// weight and colour. A plain value: the form's font table makes its handles.
class TFont {
public:
    TFont(std::wstring name, int pixelHeight, bool bold = false, COLORREF color = RGB(0, 0, 0));

    const std::wstring& Name() const { return name_; }
    int PixelHeight() const { return pixelHeight_; }
    bool Bold() const { return bold_; }
    COLORREF Color() const { return color_; }
    void SetColor(COLORREF color) { color_ = color; }
    bool Underline() const { return underline_; }
    void SetUnderline(bool underline) { underline_ = underline; }

private:
    std::wstring name_;
    int pixelHeight_;
    bool bold_;
    COLORREF color_;
    bool underline_ = false;
};
