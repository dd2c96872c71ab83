/*
 * Stores a font's description; no GDI object is made here.
 */
#include "ui/Font.h"

TFont::TFont(std::wstring name, int pixelHeight, bool bold, COLORREF color)
    : name_(std::move(name)), pixelHeight_(pixelHeight), bold_(bold), color_(color)
{
}
