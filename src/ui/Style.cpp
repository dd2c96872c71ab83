/*
 * Holds the one set of colours in use, replaced only after a resource has been parsed whole, so a
 * failure leaves the present colours.
 */
#include "ui/Style.h"

#include "ui/Resource.h"

namespace {
TStyleColors currentStyle;
}

const TStyleColors& CurrentStyle() { return currentStyle; }

bool ApplyStyleResource(const wchar_t* resourceName)
{
    std::optional<std::string> text = ReadRawResource(resourceName);
    std::optional<TStyleColors> colors = text ? ParseStyleText(*text) : std::nullopt;
    if (!colors) return false;
    currentStyle = *colors;
    return true;
}

// A COLORREF keeps red in its lowest byte: 0x00769A becomes 0x9A7600.
COLORREF ToColorRef(std::uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
