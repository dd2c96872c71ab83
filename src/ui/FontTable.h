#pragma once
#include "ui/Font.h"

#include <map>
#include <string>
#include <tuple>

// The GDI fonts of one form: one handle per font and DPI, made on first use
// and deleted with the table, so that controls sharing a font share its handle.
class TFontTable {
public:
    TFontTable() = default;
    ~TFontTable();
    TFontTable(const TFontTable&) = delete;
    TFontTable& operator=(const TFontTable&) = delete;

    // Throws Win32Error when the system cannot make the font.
    HFONT Handle(const TFont& font, UINT dpi);

private:
    // The colour is drawn by the control, not part of the GDI font.
    using Key = std::tuple<std::wstring, int, bool, bool, UINT>;
    std::map<Key, HFONT> handles_;
};
