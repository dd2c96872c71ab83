/*
 * Measures text in a memory device context that keeps the given font selected for the object's
 * whole life, so the font must outlive it.
 */
#include "ui/TextMeasure.h"

TextMeasure::TextMeasure(HFONT font) : dc_(CreateCompatibleDC(nullptr))
{
    previous_ = SelectObject(dc_, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
}

TextMeasure::~TextMeasure()
{
    // The font must be out of the context before that is deleted.
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
}

RECT TextMeasure::Wrapped(const std::wstring& text, int width) const
{
    RECT r{0, 0, width, 0};
    // DT_CALCRECT draws nothing and only adjusts the rectangle.
    DrawTextW(dc_, text.c_str(), int(text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    return r;
}

int TextMeasure::Width(const std::wstring& text) const
{
    SIZE size{};
    GetTextExtentPoint32W(dc_, text.c_str(), int(text.size()), &size);
    return size.cx;
}

int TextMeasure::LineHeight() const
{
    SIZE size{};
    GetTextExtentPoint32W(dc_, L"X", 1, &size);
    return size.cy;
}
