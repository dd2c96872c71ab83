#pragma once
#include <windows.h>

#include <map>
#include <string>

// A font by name and pixel height (the character height at 96 DPI), with
// colour; the GDI handle for each DPI is made on first use and kept.
class TFont {
public:
    TFont(std::wstring name, int pixelHeight, bool bold = false, COLORREF color = RGB(0, 0, 0));
    ~TFont();
    TFont(const TFont& other);
    TFont& operator=(const TFont& other);

    HFONT Handle(UINT dpi) const;
    const std::wstring& Name() const { return name_; }
    int PixelHeight() const { return pixelHeight_; }
    bool Bold() const { return bold_; }
    COLORREF Color() const { return color_; }
    void SetColor(COLORREF color) { color_ = color; }

private:
    void Release();

    std::wstring name_;
    int pixelHeight_;
    bool bold_;
    COLORREF color_;
    mutable std::map<UINT, HFONT> handles_;
};
