#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

// Which files of an installation go into its backup, where the archive is
// named and which earlier archives give way to it.

// One entry of a folder's listing, its path relative to the listed folder.
struct TListedEntry {
    std::wstring relativePath;
    bool isFolder = false;
};

// A place of the target folder whose files are backed up; "" is the target folder itself.
struct TBackupPlace {
    std::wstring_view folder;
    bool ownFilesOnly;
};

// The places in the order their files go into the archive.
inline constexpr std::array<TBackupPlace, 4> BackupPlaces = {{
    {L"", true},
    {L"System", true},
    {L"Help", false},
    {L"Zemmet", false},
}};

// Databases, archives, files moved aside by the extraction and the update
// programs, whose copies would only bloat the archive or be stale at once.
// Case is ignored, and blanks around the name and the extension.
bool IsLeftOutOfBackup(std::wstring_view fileName);

// The files of a listing that go into the backup, in listing order: not
// folders, not left out by name and, with ownFilesOnly, none below a sub-folder.
std::vector<std::wstring> SelectBackupFiles(const std::vector<TListedEntry>& listing, bool ownFilesOnly);

struct TBackupTime {
    int year, month, day, hour, minute, second;
};

// "Backup" and the local start time as yyyymmddhhnnss and ".zip", so that
// name order is age order.
std::wstring BackupArchiveName(const TBackupTime& started);

// Of the archives found in the backup folder, those to delete so that only the
// last two by name (case ignored) remain.
std::vector<std::wstring> BackupsToPrune(std::vector<std::wstring> archiveNames);
