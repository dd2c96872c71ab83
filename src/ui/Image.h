#pragma once
#include "ui/Control.h"

#include <functional>
#include <string>

// A picture (bitmap or icon) from the program's resources or a file, drawn
// at its size in design pixels, smaller where the control is smaller, and
// centred in the control. OnClick runs when the user clicks it. The picture
// is scaled once for the control's size and DPI and kept as a bitmap of the
// control's size, which every paint copies as it is.
class TImage : public TControl {
public:
    TImage(TWinControl* parent, std::wstring name);
    ~TImage() override;

    // Each throws Win32Error when the picture cannot be read. An icon holds
    // images of several sizes; the one for `size` pixels is taken.
    void LoadBitmapFile(const std::wstring& path);
    void LoadIconFile(const std::wstring& path, int size);
    void LoadBitmapResource(const wchar_t* name);
    void LoadIconResource(const wchar_t* name, int size);
    // The picture's own size in pixels; 0 × 0 without one.
    SIZE PictureSize() const { return size_; }
    std::function<void()> OnClick;

    void HandleCommand(WORD code) override;
    void DrawItem(const DRAWITEMSTRUCT& item) override;
    void PlaceAt(const RECT& deviceRect) override;

private:
    // What the kept bitmap was drawn for.
    struct TScaledFor {
        int width = 0, height = 0;
        UINT dpi = 0;
        COLORREF background = 0;
        bool operator==(const TScaledFor&) const = default;
    };

    void TakePicture(HANDLE picture, UINT type, const std::wstring& what);
    void FreePicture();
    void FreeScaled();
    RECT PictureRect(const RECT& frame) const;
    void DrawScaled(HDC target, const TScaledFor& key);

    HANDLE picture_ = nullptr;
    UINT type_ = IMAGE_BITMAP;
    SIZE size_{};
    HBITMAP scaled_ = nullptr;
    TScaledFor scaledFor_;
};
