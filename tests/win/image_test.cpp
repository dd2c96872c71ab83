#include "base/TempFolder.h"
#include "base/Win32Error.h"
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
    std::ofstream(std::filesystem::path(path), std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

template <typename T>
void Put(std::string& bytes, T value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// A 24-bit bitmap file of `width` × `height` grey pixels, stored bottom-up as usual.
std::string BitmapFile(int width, int height)
{
    const int row = (width * 3 + 3) / 4 * 4;
    std::string bytes = "BM";
    Put<std::uint32_t>(bytes, 54 + row * height);
    Put<std::uint32_t>(bytes, 0);
    Put<std::uint32_t>(bytes, 54);
    for (std::uint32_t field : {40u, std::uint32_t(width), std::uint32_t(height)}) Put(bytes, field);
    Put<std::uint16_t>(bytes, 1);
    Put<std::uint16_t>(bytes, 24);
    for (int i = 0; i < 6; ++i) Put<std::uint32_t>(bytes, 0);
    bytes.append(size_t(row * height), '\x80');
    return bytes;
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
    WriteFile(icon, ReadRawResource(L"IcoNv").value());
    logo->LoadIconFile(icon, 32);
    EXPECT_EQ(logo->PictureSize().cx, 32);

    const std::wstring bitmap = TempFolderPath() + L"NorvikImageTest logo.bmp";
    WriteFile(bitmap, BitmapFile(90, 30));
    logo->LoadBitmapFile(bitmap);
    EXPECT_EQ(logo->PictureSize().cx, 90);
    EXPECT_EQ(logo->PictureSize().cy, 30);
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

    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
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
    HBITMAP canvas = CreateCompatibleBitmap(screen, 100, 40);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(dc, canvas);
    DRAWITEMSTRUCT item{ODT_STATIC, 0, 0, ODA_DRAWENTIRE, 0, logo->Handle(), dc, {0, 0, 100, 40}, 0};
    logo->DrawItem(item);
    const COLORREF background = form.Color();
    EXPECT_EQ(GetPixel(dc, 50, 10), background);
    EXPECT_NE(GetPixel(dc, 50, 20), background);
    EXPECT_NE(GetPixel(dc, 1, 20), background);
    EXPECT_EQ(GetPixel(dc, 50, 30), background);
    SelectObject(dc, previous);
    DeleteObject(canvas);
    DeleteDC(dc);
}
