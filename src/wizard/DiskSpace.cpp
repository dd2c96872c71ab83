#include "wizard/DiskSpace.h"

#include "wizard/QuietDriveErrors.h"

#include <windows.h>

#include <optional>

namespace {
std::optional<std::int64_t> FreeMebibytesAt(const std::wstring& folder)
{
    TQuietDriveErrors quiet;
    ULARGE_INTEGER available{};
    if (!GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr)) return std::nullopt;
    return FreeMebibytes(available.QuadPart);
}

// A network folder that is not there yet has no free space of its own to ask
// for; the nearest folder above it on the same share has the same space.
std::int64_t FreeMebibytesOfNetworkPath(std::wstring path)
{
    const size_t afterServer = path.find(L'\\', 2);
    if (path.back() != L'\\') path += L'\\';
    for (;;) {
        if (std::optional<std::int64_t> free = FreeMebibytesAt(path)) return *free;
        const size_t cut = path.find_last_of(L'\\', path.size() - 2);
        // Above "\\server\share\" there is nothing left to ask.
        if (cut == std::wstring::npos || cut <= afterServer) return 0;
        path.resize(cut + 1);
    }
}
}

std::int64_t FreeMebibytesOfDrive(wchar_t drive)
{
    return FreeMebibytesAt(std::wstring{drive, L':', L'\\'}).value_or(0);
}

std::int64_t FreeMebibytesFor(const TSpaceQuery& query)
{
    return query.networkPath ? FreeMebibytesOfNetworkPath(query.path) : FreeMebibytesOfDrive(query.drive);
}
