/*
 * Shows a bitmap or an icon in an owner-drawn static control. Every loader passes its handle to
 * TakePicture, which takes ownership, measures the picture and asks for a repaint. DrawItem then
 * copies a ready-scaled bitmap to the screen, calling DrawScaled first when there is none or when
 * size, DPI or background colour differ from scaledFor_. A new picture or a new size discards that
 * bitmap.
 */
#include "ui/Image.h"

#include "base/Win32Error.h"
#include "ui/Dpi.h"

#include <algorithm>

TImage::TImage(TWinControl* parent, std::wstring name) : TControl(parent, std::move(name))
{
    // SS_NOTIFY: without it the static is transparent to the mouse and never reports a click.
    CreateChildWindow(L"STATIC", SS_OWNERDRAW | SS_NOTIFY);
}

TImage::~TImage()
{
    FreeScaled();
    FreePicture();
}

void TImage::LoadBitmapFile(const std::wstring& path)
{
    // The zero sizes keep the bitmap's own dimensions, and LR_CREATEDIBSECTION keeps its colours
    // from being converted to the screen's format.
    TakePicture(LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION),
                IMAGE_BITMAP, L"LoadImage " + path);
}

void TImage::LoadIconFile(const std::wstring& path, int size)
{
    TakePicture(LoadImageW(nullptr, path.c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE), IMAGE_ICON,
                L"LoadImage " + path);
}

void TImage::LoadIconResource(const wchar_t* name, int size)
{
    // Without LR_SHARED the icon belongs to this object, so FreePicture may destroy it.
    TakePicture(LoadImageW(GetModuleHandleW(nullptr), name, IMAGE_ICON, size, size, 0), IMAGE_ICON,
                L"LoadImage " + std::wstring(name));
}

void TImage::LoadBitmapResource(const wchar_t* name)
{
    TakePicture(LoadImageW(GetModuleHandleW(nullptr), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION), IMAGE_BITMAP,
                L"LoadImage " + std::wstring(name));
}

void TImage::TakePicture(HANDLE picture, UINT type, const std::wstring& what)
{
    // Tested before anything is freed, so a failed load leaves the previous picture in place.
    if (!picture) ThrowLastError(what);
    FreeScaled();
    FreePicture();
    picture_ = picture;
    type_ = type;
    if (type == IMAGE_BITMAP) {
        BITMAP bitmap{};
        GetObjectW(picture, sizeof bitmap, &bitmap);
        size_ = {bitmap.bmWidth, std::abs(bitmap.bmHeight)};
    } else {
        ICONINFO info{};
        // GetIconInfo hands out new bitmaps that the caller must delete, hence the clean-up below.
        GetIconInfo(static_cast<HICON>(picture), &info);
        BITMAP mask{};
        // A mask of 32 by 64 without a colour bitmap therefore counts as a picture of 32 by 32.
        GetObjectW(info.hbmMask, sizeof mask, &mask);
        // A monochrome icon keeps its image and mask stacked in one bitmap of double height.
        size_ = {mask.bmWidth, info.hbmColor ? mask.bmHeight : mask.bmHeight / 2};
        if (info.hbmColor) DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
    InvalidateRect(Handle(), nullptr, TRUE);
}

void TImage::FreePicture()
{
    if (!picture_) return;
    // Icons and bitmaps need different calls to free them, so this has to run while type_ still
    // describes the old picture.
    if (type_ == IMAGE_BITMAP)
        DeleteObject(picture_);
    else
        DestroyIcon(static_cast<HICON>(picture_));
    picture_ = nullptr;
    size_ = {};
}

void TImage::HandleCommand(WORD code)
{
    if (code == STN_CLICKED && OnClick) OnClick();
}

RECT TImage::PictureRect(const RECT& frame) const
{
    const int frameWidth = frame.right - frame.left, frameHeight = frame.bottom - frame.top;
    // The picture's pixels count as design pixels, and it is not enlarged beyond that to fill the
    // frame. At 96 DPI a picture of 200 by 100 in a frame of 100 by 100 shrinks by 0.5 to 100 by
    // 50, placed 25 below the top.
    int width = Scale(size_.cx, Dpi()), height = Scale(size_.cy, Dpi());
    if (width > frameWidth || height > frameHeight) {
        // Shrunk as a whole, so that the picture keeps its proportions.
        const double shrink = std::min(double(frameWidth) / width, double(frameHeight) / height);
        width = int(width * shrink);
        height = int(height * shrink);
    }
    const int left = frame.left + (frameWidth - width) / 2, top = frame.top + (frameHeight - height) / 2;
    return {left, top, left + width, top + height};
}

void TImage::FreeScaled()
{
    if (scaled_) DeleteObject(scaled_);
    scaled_ = nullptr;
}

// A new size is drawn anew at the next paint; the old bitmap goes at once.
void TImage::PlaceAt(const RECT& deviceRect)
{
    TControl::PlaceAt(deviceRect);
    if (deviceRect.right - deviceRect.left != scaledFor_.width || deviceRect.bottom - deviceRect.top != scaledFor_.height)
        FreeScaled();
}

// The background and the picture stretched with HALFTONE, which is slow
// enough to be worth doing once for a size rather than at every paint.
void TImage::DrawScaled(HDC target, const TScaledFor& key)
{
    FreeScaled();
    // Made from the target, because a fresh memory DC holds a monochrome bitmap and would yield
    // another.
    scaled_ = CreateCompatibleBitmap(target, key.width, key.height);
    // DrawItem sees the null and fills in the plain background.
    if (!scaled_) return;
    scaledFor_ = key;
    HDC dc = CreateCompatibleDC(target);
    HGDIOBJ previousScaled = SelectObject(dc, scaled_);
    const RECT frame{0, 0, key.width, key.height};
    FillRect(dc, &frame, Parent()->BackgroundBrush());
    if (picture_ && size_.cx > 0 && size_.cy > 0) {
        const RECT r = PictureRect(frame);
        if (type_ == IMAGE_ICON) {
            DrawIconEx(dc, r.left, r.top, static_cast<HICON>(picture_), r.right - r.left, r.bottom - r.top, 0, nullptr,
                       DI_NORMAL);
        } else {
            HDC source = CreateCompatibleDC(target);
            HGDIOBJ previous = SelectObject(source, picture_);
            SetStretchBltMode(dc, HALFTONE);
            StretchBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, source, 0, 0, size_.cx, size_.cy,
                       SRCCOPY);
            SelectObject(source, previous);
            DeleteDC(source);
        }
    }
    // A bitmap can be selected into only one DC at a time, so it is released here before DrawItem
    // selects it into its own.
    SelectObject(dc, previousScaled);
    DeleteDC(dc);
}

void TImage::DrawItem(const DRAWITEMSTRUCT& item)
{
    const RECT& r = item.rcItem;
    // Holds what the scaled copy depends on apart from the picture itself, whose replacement
    // already frees the copy.
    const TScaledFor key{r.right - r.left, r.bottom - r.top, Dpi(), Parent()->Color()};
    // An empty frame shows nothing, and PictureRect should not be given one.
    if (key.width <= 0 || key.height <= 0) return;
    if (!scaled_ || !(key == scaledFor_)) DrawScaled(item.hDC, key);
    if (!scaled_) {
        FillRect(item.hDC, &r, Parent()->BackgroundBrush());
        return;
    }
    HDC source = CreateCompatibleDC(item.hDC);
    HGDIOBJ previous = SelectObject(source, scaled_);
    // The copy starts at its own origin, while the item's rectangle may begin elsewhere in the
    // target.
    BitBlt(item.hDC, r.left, r.top, key.width, key.height, source, 0, 0, SRCCOPY);
    SelectObject(source, previous);
    DeleteDC(source);
}
