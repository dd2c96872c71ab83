/*
 * Opens a package with a share mode that admits other readers alone, keeps that one handle for the
 * object's life and hashes through it. The constructor either gets a valid handle or throws, so
 * the other methods need no check for one.
 */
#include "engine/HeldPackage.h"

#include "base/Win32Error.h"
#include "setupdat/Sha256.h"

#include <windows.h>

#include <vector>

namespace {
constexpr ULONGLONG kWaitForWriters = 2000;
constexpr DWORD kAskAgainAfter = 50;

HANDLE OpenHeld(const std::wstring& path, const std::function<bool()>& keepGoing)
{
    const ULONGLONG until = GetTickCount64() + kWaitForWriters;
    for (;;) {
        // Others may read it, as the extraction's own handles do, but neither
        // write it nor delete or rename it (both need the delete share).
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (file != INVALID_HANDLE_VALUE) return file;
        // Read before keepGoing runs, which may change the thread's last error.
        const DWORD error = GetLastError();
        // Only a sharing violation is worth another try: a missing file throws at once.
        if (error != ERROR_SHARING_VIOLATION || GetTickCount64() >= until || !keepGoing())
            throw Win32Error(L"Cannot open \"" + path + L"\"", error);
        Sleep(kAskAgainAfter);
    }
}
}

THeldPackage::THeldPackage(const std::wstring& path, const std::function<bool()>& keepGoing)
    : FPath(path), FHandle(OpenHeld(path, keepGoing))
{
}

THeldPackage::~THeldPackage() { CloseHandle(FHandle); }

std::optional<std::string> THeldPackage::Sha256(const std::function<bool()>& keepGoing)
{
    // Back to the start, so that a second call hashes the whole file again.
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(FHandle, start, nullptr, FILE_BEGIN)) ThrowLastError(L"Cannot read \"" + FPath + L"\"");
    TSha256 hash;
    std::vector<char> piece(1 << 20);
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(FHandle, piece.data(), DWORD(piece.size()), &read, nullptr))
            ThrowLastError(L"Cannot read \"" + FPath + L"\"");
        // A successful read of zero bytes is the end of the file.
        if (read == 0) return hash.HexDigest();
        hash.Update(piece.data(), read);
        if (!keepGoing()) return std::nullopt;
    }
}
