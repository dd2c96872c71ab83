#pragma once
#include <windows.h>

#include <string>

// Text measuring with the system's DrawText, the same call the controls draw with.
class TextMeasure {
public:
    explicit TextMeasure(HFONT font);
    ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    // The rectangle the text takes when word-wrapped within `width`.
    RECT Wrapped(const std::wstring& text, int width) const;
    // Width of the text on one line.
    int Width(const std::wstring& text) const;
    // Height of one line ("X").
    int LineHeight() const;

private:
    HDC dc_;
    HGDIOBJ previous_;
};
