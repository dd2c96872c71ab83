#pragma once
#include "ui/Control.h"

#include <functional>
#include <string>

// A picture (bitmap or icon) from the program's resources or a file, drawn
// at its size in design pixels, smaller where the control is smaller, and
// centred in the control. OnClick runs when the user clicks it.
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

private:
    void TakePicture(HANDLE picture, UINT type, const std::wstring& what);
    void FreePicture();
    RECT PictureRect(const RECT& frame) const;

    HANDLE picture_ = nullptr;
    UINT type_ = IMAGE_BITMAP;
    SIZE size_{};
};
