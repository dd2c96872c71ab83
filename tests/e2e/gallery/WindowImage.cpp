/*
 * Copies a window's pixels from its window DC into a bitmap, converts them to 24-bit rows and
 * writes them behind the two BMP headers. SaveWindowImage takes the size from the window's
 * rectangle, PixelsOf builds the pixel buffer and Write puts each piece into the file in order.
 * Failures go through ThrowLastError, and the small deleters free the handles when it throws.
 */
#include "WindowImage.h"

#include "base/Win32Error.h"

#include <memory>
#include <vector>

namespace {
// Carries the window because ReleaseDC needs it beside the DC.
struct DcReleaser {
    HWND window;
    void operator()(HDC dc) const { ReleaseDC(window, dc); }
};

struct BitmapDeleter {
    void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};

struct MemoryDcDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }
};

struct FileCloser {
    void operator()(HANDLE file) const { CloseHandle(file); }
};

void Write(HANDLE file, const void* data, size_t size, const std::wstring& fileName)
{
    DWORD written = 0;
    // A short write counts as a failure even when WriteFile reports success.
    if (!WriteFile(file, data, DWORD(size), &written, nullptr) || written != size)
        ThrowLastError(L"WriteFile " + fileName);
}

// Rows of 24-bit pixels, bottom row first, each padded to four bytes, as a BMP file holds them.
std::vector<char> PixelsOf(HDC source, int width, int height)
{
    std::unique_ptr<HDC__, MemoryDcDeleter> memory(CreateCompatibleDC(source));
    // Compatible with the source, since a new memory DC would give a monochrome bitmap.
    std::unique_ptr<HBITMAP__, BitmapDeleter> bitmap(CreateCompatibleBitmap(source, width, height));
    if (!memory || !bitmap) ThrowLastError(L"CreateCompatibleBitmap");
    HGDIOBJ previous = SelectObject(memory.get(), bitmap.get());
    bool copied = BitBlt(memory.get(), 0, 0, width, height, source, 0, 0, SRCCOPY);
    // GetDIBits needs the bitmap deselected, and so does DeleteObject on the throwing path.
    SelectObject(memory.get(), previous);
    if (!copied) ThrowLastError(L"BitBlt");

    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB};
    // Rounds a row up to four bytes: width 5 gives 15, stored as 16.
    std::vector<char> pixels(size_t((width * 3 + 3) & ~3) * size_t(height));
    if (!GetDIBits(memory.get(), bitmap.get(), 0, UINT(height), pixels.data(), &info, DIB_RGB_COLORS))
        ThrowLastError(L"GetDIBits");
    return pixels;
}
}

void SaveWindowImage(HWND window, const std::wstring& fileName)
{
    RECT frame;
    if (!GetWindowRect(window, &frame)) ThrowLastError(L"GetWindowRect");
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    std::unique_ptr<HDC__, DcReleaser> windowDc(GetWindowDC(window), DcReleaser{window});
    if (!windowDc) ThrowLastError(L"GetWindowDC");
    const std::vector<char> pixels = PixelsOf(windowDc.get(), width, height);

    BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB};
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    // Pixels follow both headers directly, at 14 + 40 = 54.
    file.bfOffBits = sizeof(file) + sizeof(header);
    file.bfSize = DWORD(file.bfOffBits + pixels.size());
    HANDLE created = CreateFileW(fileName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                 nullptr);
    if (created == INVALID_HANDLE_VALUE) ThrowLastError(L"CreateFile " + fileName);
    // Wrapped only after the check, as INVALID_HANDLE_VALUE is not null and would be closed.
    std::unique_ptr<void, FileCloser> out(created);
    Write(out.get(), &file, sizeof(file), fileName);
    Write(out.get(), &header, sizeof(header), fileName);
    Write(out.get(), pixels.data(), pixels.size(), fileName);
}
