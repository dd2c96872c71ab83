#include "wizard/FileVersion.h"

#include "wizard/FixedFileVersion.h"
#include "wizard/FolderChecks.h"

#include <windows.h>

std::wstring FileVersionText(const std::wstring& file)
{
    // Shared every way, so that a running program or one being replaced is still read.
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {};
    const std::optional<TFixedFileVersion> version =
        ReadFixedFileVersion([handle](std::uint64_t offset, void* buffer, std::size_t size) {
            // A seek and a plain read: Wine serves a read at an OVERLAPPED offset through its
            // server, twenty times slower, and this runs on every keystroke.
            LARGE_INTEGER at;
            at.QuadPart = LONGLONG(offset);
            DWORD read = 0;
            return size <= MAXDWORD && SetFilePointerEx(handle, at, nullptr, FILE_BEGIN) &&
                   ReadFile(handle, buffer, DWORD(size), &read, nullptr) && read == size;
        });
    CloseHandle(handle);
    return version ? VersionText(version->major, version->minor, version->release, version->build) : std::wstring();
}
