/*
 * Caches GDI fonts by name, height, weight, underline and DPI. Repeated requests get the same
 * handle, which the table owns and callers must not delete.
 */
#include "ui/FontTable.h"

#include "base/Win32Error.h"
#include "ui/Dpi.h"

TFontTable::~TFontTable()
{
    for (auto& [key, handle] : handles_) DeleteObject(handle);
}

HFONT TFontTable::Handle(const TFont& font, UINT dpi)
{
    const Key key{font.Name(), font.PixelHeight(), font.Bold(), font.Underline(), dpi};
    if (auto found = handles_.find(key); found != handles_.end()) return found->second;
    LOGFONTW lf{};
    // A negative height means character height, not cell height: 13 at 144 DPI is 19.5, rounded to
    // -20.
    lf.lfHeight = -Scale(font.PixelHeight(), dpi);
    lf.lfWeight = font.Bold() ? FW_BOLD : FW_NORMAL;
    lf.lfUnderline = font.Underline();
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = CLEARTYPE_QUALITY;
    lstrcpynW(lf.lfFaceName, font.Name().c_str(), LF_FACESIZE);
    HFONT handle = CreateFontIndirectW(&lf);
    if (!handle) ThrowLastError(L"CreateFontIndirect " + font.Name());
    handles_.emplace(key, handle);
    return handle;
}
