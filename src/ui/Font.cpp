#include "ui/Font.h"

#include "ui/Dpi.h"

TFont::TFont(std::wstring name, int pixelHeight, bool bold, COLORREF color)
    : name_(std::move(name)), pixelHeight_(pixelHeight), bold_(bold), color_(color)
{
}

TFont::~TFont() { Release(); }

TFont::TFont(const TFont& other)
    : name_(other.name_), pixelHeight_(other.pixelHeight_), bold_(other.bold_), color_(other.color_)
{
}

TFont& TFont::operator=(const TFont& other)
{
    if (this != &other) {
        Release();
        name_ = other.name_;
        pixelHeight_ = other.pixelHeight_;
        bold_ = other.bold_;
        color_ = other.color_;
    }
    return *this;
}

void TFont::Release()
{
    for (auto& [dpi, handle] : handles_) DeleteObject(handle);
    handles_.clear();
}

HFONT TFont::Handle(UINT dpi) const
{
    auto found = handles_.find(dpi);
    if (found != handles_.end()) return found->second;
    LOGFONTW lf{};
    lf.lfHeight = -Scale(pixelHeight_, dpi);
    lf.lfWeight = bold_ ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = CLEARTYPE_QUALITY;
    lstrcpynW(lf.lfFaceName, name_.c_str(), LF_FACESIZE);
    HFONT handle = CreateFontIndirectW(&lf);
    handles_[dpi] = handle;
    return handle;
}
