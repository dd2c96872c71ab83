#include "engine/EntryFiles.h"

#include "base/Win32Error.h"
#include "engine/RollbackRecords.h"
#include "wizard/FolderCreation.h"

#include <windows.h>

#include <io.h>

namespace {
std::wstring ShortDateText(const SYSTEMTIME& day)
{
    wchar_t text[128] = {};
    const int length = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &day, nullptr, text, 128, nullptr);
    return std::wstring(text, length > 0 ? std::size_t(length - 1) : 0);
}

// The entry's time is local time already, as the target's becomes once converted.
SYSTEMTIME EntryDay(const TArchiveEntry& entry)
{
    FILETIME local{};
    SYSTEMTIME day{};
    DosDateTimeToFileTime(entry.modified.date, entry.modified.time, &local);
    FileTimeToSystemTime(&local, &day);
    return day;
}

SYSTEMTIME TargetDay(const FILETIME& lastWrite)
{
    FILETIME local{};
    SYSTEMTIME day{};
    FileTimeToLocalFileTime(&lastWrite, &local);
    FileTimeToSystemTime(&local, &day);
    return day;
}

// The part file gets the entry's time, as the target is to have it.
void SetPartTime(HANDLE part, const TDosDateTime& modified, const std::wstring& name)
{
    FILETIME local{}, utc{};
    // A date the format cannot hold: the file keeps the time of its writing.
    const bool hasTime = DosDateTimeToFileTime(modified.date, modified.time, &local) && LocalFileTimeToFileTime(&local, &utc);
    if (hasTime && !SetFileTime(part, nullptr, nullptr, &utc)) ThrowLastError(L"Cannot set the time of " + name);
}

HANDLE HandleOf(std::FILE* file) { return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))); }

std::wstring FolderOf(const std::wstring& path)
{
    const std::size_t last = path.find_last_of(L'\\');
    return last == std::wstring::npos ? std::wstring() : path.substr(0, last);
}
}

std::wstring PartFileOf(const std::wstring& target) { return target + std::wstring(kPartSuffix); }

TPlaceResult WritePart(TArchiveReader& reader, const TArchiveEntry& entry, const std::wstring& target,
                       TKnownFolders& folders, const TExtractProgress& progress, const TCreateFailure& createFailure,
                       const TWrittenPart& written)
{
    const std::wstring part = PartFileOf(target);
    for (;;) {
        try {
            folders.Create(FolderOf(target));
            const TWrittenFile finish = [&](std::FILE* file) {
                SetPartTime(HandleOf(file), entry.modified, part);
                written(HandleOf(file));
            };
            return reader.ExtractToFile(entry, part, progress, finish) ? TPlaceResult::Written : TPlaceResult::Stopped;
        } catch (const TEntryFileNotCreated&) {
            folders.Forget();
            if (!createFailure(target)) return TPlaceResult::NotCreated;
        }
    }
}

void FlushPart(void* handle, const std::wstring& part)
{
    if (!FlushFileBuffers(handle)) ThrowLastError(L"Cannot write the file " + part);
}

TPlaceResult MovePartOverTarget(const std::wstring& target, const TCreateFailure& createFailure,
                                const TKeepPrevious& keepPrevious)
{
    const std::wstring part = PartFileOf(target);
    // A replacement keeps the name as it was spelled; once the previous
    // version has moved away, the spelling has to be given again.
    std::wstring placed = target;
    if (keepPrevious && GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) placed = keepPrevious(target);
    while (!MoveFileExW(part.c_str(), placed.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        if (!createFailure(target)) {
            DeleteFileW(part.c_str());
            return TPlaceResult::NotCreated;
        }
    }
    return TPlaceResult::Written;
}

std::wstring AsSpelledOnDisk(const std::wstring& path)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return path;
    FindClose(search);
    return FolderOf(path) + L"\\" + found.cFileName;
}

bool IsFileLocked(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(file);
    return false;
}

bool IsUnchangedTarget(const std::wstring& target, const TArchiveEntry& entry)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(target.c_str(), GetFileExInfoStandard, &data)) return false;
    const std::uint64_t size = (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return size == entry.size && ShortDateText(TargetDay(data.ftLastWriteTime)) == ShortDateText(EntryDay(entry));
}

// A file with the archive attribute alone, as most are, has nothing to clear,
// and the new file gets it by itself: two changes of attributes per file
// spared, each an opening of the file.
TKeptAttributes::TKeptAttributes(std::wstring target, unsigned long attributes)
    : FTarget(std::move(target)), FAttributes(attributes == FILE_ATTRIBUTE_ARCHIVE ? INVALID_FILE_ATTRIBUTES : attributes)
{
    if (FAttributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(FTarget.c_str(), FILE_ATTRIBUTE_ARCHIVE);
}

TKeptAttributes::TKeptAttributes(std::wstring target) : TKeptAttributes(target, GetFileAttributesW(target.c_str())) {}

TKeptAttributes::~TKeptAttributes()
{
    if (FAttributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(FTarget.c_str(), FAttributes);
}

TPlaceResult PlaceEntry(TArchiveReader& reader, const TArchiveEntry& entry, const std::wstring& target,
                        TKnownFolders& folders, const TExtractProgress& progress, const TCreateFailure& createFailure,
                        const TKeepPrevious& keepPrevious)
{
    if (entry.IsFolder()) {
        std::wstring folder = target;
        while (!folder.empty() && folder.back() == L'\\') folder.pop_back();
        while (!folders.Create(folder)) {
            folders.Forget();
            if (!createFailure(target)) return TPlaceResult::NotCreated;
        }
        return TPlaceResult::Written;
    }

    const std::wstring part = PartFileOf(target);
    // The part reaches the disk before it replaces the target: the rename must
    // not outrun the data, or a power cut soon after a completed run could
    // leave renamed files empty.
    const TPlaceResult written =
        WritePart(reader, entry, target, folders, progress, createFailure, [&](void* handle) { FlushPart(handle, part); });
    if (written != TPlaceResult::Written) return written;
    try {
        return MovePartOverTarget(target, createFailure, keepPrevious);
    } catch (...) {
        DeleteFileW(part.c_str());
        throw;
    }
}
