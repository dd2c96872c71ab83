/*
 * Checks the image control from loading to painting: where its picture comes from, how it answers
 * the mouse, where the picture lands and how often it is scaled. Bitmap files are generated byte
 * by byte and icons come from the program's resources, so no picture files are needed beside the
 * tests. Painting is judged by reading pixels back and by counting calls to StretchBlt and
 * DrawIconEx through patched imports. The counting functions find the originals through two shared
 * pointers, which must be set before a form paints and cleared before the patches go.
 */
#include "base/TempFolder.h"
#include "base/Win32Error.h"
#include "support/CountedImport.h"
#include "support/KitTestForm.h"
#include "ui/Image.h"
#include "ui/Resource.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
void WriteFile(const std::wstring& path, const std::string& bytes)
{
    // Binary mode keeps line-feed bytes in the picture from being expanded. The temporary stream
    // closes at the end of the statement, so the file can be loaded straight away.
    std::ofstream(std::filesystem::path(path), std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// Appends the value's bytes as they lie in memory, little-endian as the bitmap format wants. The
// type sets the field's width, so callers name it wherever it matters.
template <typename T>
void Put(std::string& bytes, T value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// A 24-bit bitmap file of `width` × `height` grey pixels, stored bottom-up as usual.
std::string BitmapFile(int width, int height)
{
    // Bitmap rows are padded to a multiple of four bytes: 90 pixels take 270 bytes and are stored
    // in 272, while 200 pixels take exactly 600.
    const int row = (width * 3 + 3) / 4 * 4;
    std::string bytes = "BM";
    // The two headers take 14 + 40 = 54 bytes, so a 90 × 30 picture makes a file of 54 + 272 * 30
    // = 8214 bytes.
    Put<std::uint32_t>(bytes, 54 + row * height);
    Put<std::uint32_t>(bytes, 0);
    Put<std::uint32_t>(bytes, 54);
    for (std::uint32_t field : {40u, std::uint32_t(width), std::uint32_t(height)}) Put(bytes, field);
    Put<std::uint16_t>(bytes, 1);
    Put<std::uint16_t>(bytes, 24);
    // Zero in the first of these fields means uncompressed, and for such a bitmap the image size
    // and the rest may stay zero.
    for (int i = 0; i < 6; ++i) Put<std::uint32_t>(bytes, 0);
    bytes.append(size_t(row * height), '\x80');
    return bytes;
}

// The calls that draw a picture at a size other than its own.
int scalings = 0;
// The replacements must keep the system's signatures and cannot take a patch as an argument, so
// they find the original functions through these.
TPatchedImport* stretchBlt = nullptr;
TPatchedImport* drawIconEx = nullptr;

BOOL WINAPI CountedStretchBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                              int sourceWidth, int sourceHeight, DWORD operation)
{
    ++scalings;
    // Calls the saved original, since a call by name could come back here through the patched
    // import.
    return reinterpret_cast<decltype(&StretchBlt)>(stretchBlt->Original())(
        target, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, operation);
}

BOOL WINAPI CountedDrawIconEx(HDC target, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH brush,
                              UINT flags)
{
    // Counts every call, even one that draws the icon at its own size.
    ++scalings;
    return reinterpret_cast<decltype(&DrawIconEx)>(drawIconEx->Original())(target, x, y, icon, width, height, step,
                                                                            brush, flags);
}

void RepaintTimes(const TImage& image, int times)
{
    // RDW_UPDATENOW paints before the call returns; without it the invalidations would merge into
    // a single paint.
    for (int i = 0; i < times; ++i)
        RedrawWindow(image.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Whether the control, as it is on the screen, shows anything but background
// inside the rectangle (in device pixels).
bool ShowsPictureIn(const TImage& image, COLORREF background, const RECT& area)
{
    HDC dc = GetDC(image.Handle());
    bool shown = false;
    // Both loops stop at the first pixel that differs; the right and bottom edges are exclusive.
    for (int y = area.top; y < area.bottom && !shown; ++y)
        for (int x = area.left; x < area.right && !shown; ++x) shown = GetPixel(dc, x, y) != background;
    ReleaseDC(image.Handle(), dc);
    return shown;
}
}

TEST(Image, TakesItsPictureFromTheResourcesOrAFile)
{
    TKitTestForm form;
    TImage* logo = form.Add<TImage>(L"imgNvPradel");
    logo->SetBounds(0, 0, 120, 80);
    EXPECT_EQ(logo->PictureSize().cx, 0);

    logo->LoadIconResource(L"MAINICON", 48);
    EXPECT_EQ(logo->PictureSize().cx, 48);
    EXPECT_EQ(logo->PictureSize().cy, 48);

    const std::wstring icon = TempFolderPath() + L"NorvikImageTest logo.ico";
    // The resource's bytes are a complete icon file, so writing them out unchanged gives something
    // LoadIconFile can read.
    WriteFile(icon, ReadRawResource(L"IcoNv").value());
    logo->LoadIconFile(icon, 32);
    EXPECT_EQ(logo->PictureSize().cx, 32);

    const std::wstring bitmap = TempFolderPath() + L"NorvikImageTest logo.bmp";
    WriteFile(bitmap, BitmapFile(90, 30));
    logo->LoadBitmapFile(bitmap);
    EXPECT_EQ(logo->PictureSize().cx, 90);
    EXPECT_EQ(logo->PictureSize().cy, 30);
    // The files can go while the control still shows the picture: the size of 90 expected below is
    // read after the deletion.
    DeleteFileW(icon.c_str());
    DeleteFileW(bitmap.c_str());

    EXPECT_THROW(logo->LoadBitmapFile(TempFolderPath() + L"NoSuchLogo.bmp"), Win32Error);
    EXPECT_EQ(logo->PictureSize().cx, 90) << "a failed load keeps the picture it had";
    EXPECT_THROW(logo->LoadBitmapResource(L"NOSUCHBITMAP"), Win32Error);
}

TEST(Image, AClickRunsItsHandlerAndTheHandPointsAtIt)
{
    TKitTestForm form;
    TImage* logo = form.Add<TImage>(L"Image1");
    logo->SetBounds(10, 10, 120, 80);
    logo->LoadIconResource(L"MAINICON", 48);
    int clicks = 0;
    logo->OnClick = [&] { ++clicks; };
    HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    logo->SetCursor(hand);

    SendMessageW(logo->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(logo->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(clicks, 1);

    // Starts from the arrow, so that the hand found afterwards can only have been set by the
    // message below.
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    // The form receives the message with the child's handle in wParam, as Windows passes it up
    // from a control to its parent.
    EXPECT_TRUE(SendMessageW(form.Handle(), WM_SETCURSOR, WPARAM(logo->Handle()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(GetCursor(), hand);
}

TEST(Image, DrawsItsPictureCentredAndNeverBeyondTheControl)
{
    TKitTestForm form;
    TImage* logo = form.Add<TImage>(L"Image3");
    const std::wstring bitmap = TempFolderPath() + L"NorvikImageTest wide.bmp";
    WriteFile(bitmap, BitmapFile(200, 20));
    logo->LoadBitmapFile(bitmap);
    DeleteFileW(bitmap.c_str());

    // Drawn into a 100 × 40 frame on white: the 200 × 20 picture shrinks to 100 × 10, centred.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made compatible with the screen and not with the new memory DC, whose initial bitmap is
    // monochrome and would give a canvas without colours.
    HBITMAP canvas = CreateCompatibleBitmap(screen, 100, 40);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(dc, canvas);
    // The draw request is built by hand, so the form need not be shown and the frame's size is
    // exact.
    DRAWITEMSTRUCT item{ODT_STATIC, 0, 0, ODA_DRAWENTIRE, 0, logo->Handle(), dc, {0, 0, 100, 40}, 0};
    logo->DrawItem(item);
    const COLORREF background = form.Color();
    // The shrunken picture fills rows 15 to 24, since (40 - 10) / 2 = 15. Rows 10 and 30 are
    // therefore background, while column 1 of row 20 is already picture.
    EXPECT_EQ(GetPixel(dc, 50, 10), background);
    EXPECT_NE(GetPixel(dc, 50, 20), background);
    EXPECT_NE(GetPixel(dc, 1, 20), background);
    EXPECT_EQ(GetPixel(dc, 50, 30), background);
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, previous);
    DeleteObject(canvas);
    DeleteDC(dc);
}

TEST(Image, StretchesItsPictureOncePerSizeAndCopiesItAtEveryPaint)
{
    // Both patches are declared outside the loop, so they outlive every form that paints through
    // them.
    TPatchedImport stretch(L"gdi32.dll", "StretchBlt", reinterpret_cast<void*>(&CountedStretchBlt));
    TPatchedImport icon(L"user32.dll", "DrawIconEx", reinterpret_cast<void*>(&CountedDrawIconEx));
    ASSERT_TRUE(stretch.Patched() && icon.Patched());
    stretchBlt = &stretch;
    drawIconEx = &icon;
    const std::wstring bitmap = TempFolderPath() + L"NorvikImageTest paint.bmp";
    WriteFile(bitmap, BitmapFile(90, 30));

    struct PictureCase {
        const char* label;
        void (*load)(TImage&, const std::wstring& bitmap);
    };
    const PictureCase cases[] = {
        {"bitmap", [](TImage& image, const std::wstring& file) { image.LoadBitmapFile(file); }},
        {"icon", [](TImage& image, const std::wstring&) { image.LoadIconResource(L"MAINICON", 48); }},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.label);
        TKitTestForm form;
        TImage* logo = form.Add<TImage>(L"imgNvPradel");
        logo->SetBounds(10, 10, 120, 80);
        c.load(*logo, bitmap);
        // Reset before the form is shown, so the first paint is counted together with the 20
        // repaints.
        scalings = 0;
        form.Show();
        UpdateWindow(form.Handle());
        RepaintTimes(*logo, 20);
        EXPECT_EQ(scalings, 1) << "scaled at its first paint, copied at the others";
        // Centred: the picture (at most 90 × 48) leaves the edges to the background.
        EXPECT_TRUE(ShowsPictureIn(*logo, form.Color(), {15, 16, 105, 64}));
        // The 48-pixel icon starts at row (80 - 48) / 2 = 16 and the 30-pixel bitmap at row 25, so
        // the top 16 rows stay empty in both cases.
        EXPECT_FALSE(ShowsPictureIn(*logo, form.Color(), {0, 0, 120, 16}));

        // Laid out smaller, it is scaled once more, and the picture shrinks into the new size.
        logo->SetBounds(10, 10, 40, 20);
        RepaintTimes(*logo, 20);
        // The count was not reset, so 2 means one scaling for the old size and one for the new.
        EXPECT_EQ(scalings, 2);
        EXPECT_TRUE(ShowsPictureIn(*logo, form.Color(), {0, 0, 40, 20}));
    }
    DeleteFileW(bitmap.c_str());
    // Cleared while the patches still exist, so the pointers never refer to destroyed objects.
    stretchBlt = drawIconEx = nullptr;
}
