/*
 * Walks folders with the Win32 find functions, to gather the files of a backup and to delete old
 * archives. ForEachFound does the enumeration for both; the choice is left to SelectBackupFiles
 * and BackupsToPrune, which get finished lists of names. A folder that cannot be read throws:
 * CollectBackupFiles lets the exception pass to its caller, while PruneOldBackups logs it and
 * returns.
 */
#include "engine/BackupFiles.h"

#include "base/TextConvert.h"
#include "base/Win32Error.h"
#include "engine/ArchivePath.h"
#include "engine/BackupSelection.h"
#include "engine/InstallPaths.h"
#include "log/InstallLog.h"
#include "wizard/FolderCreation.h"

#include <windows.h>

#include <functional>
#include <memory>

namespace {
struct TFindClose {
    void operator()(HANDLE find) const { FindClose(find); }
};
using TFindHandle = std::unique_ptr<void, TFindClose>;

// Every entry matching the pattern directly in the folder, "." and ".." left out.
void ForEachFound(const std::wstring& folder, const wchar_t* pattern,
                  const std::function<void(const WIN32_FIND_DATAW&)>& visit)
{
    WIN32_FIND_DATAW found;
    TFindHandle find(FindFirstFileExW((FolderWithDelimiter(folder) + pattern).c_str(), FindExInfoBasic, &found,
                                      FindExSearchNameMatch, nullptr, 0));
    if (find.get() == INVALID_HANDLE_VALUE) {
        // INVALID_HANDLE_VALUE is not null, so the unique_ptr would hand it to FindClose;
        // releasing it prevents that.
        find.release();
        const DWORD error = GetLastError();
        // A pattern that matches nothing is an ordinary empty result, as when no archive exists
        // yet.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES) return;
        ThrowLastError(L"Cannot read the folder " + folder);
    }
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..") visit(found);
    } while (FindNextFileW(find.get(), &found));
    // FindNextFileW returns false at the end and on a failure alike; only the last error tells
    // which it was.
    if (GetLastError() != ERROR_NO_MORE_FILES) ThrowLastError(L"Cannot read the folder " + folder);
}

// Lists a folder before its contents. The relative path is empty or ends in a backslash, so a file
// a.png in the sub-folder Img is listed as "Img\a.png".
void ListFolder(const std::wstring& folder, const std::wstring& relative, bool withSubFolders,
                std::vector<TListedEntry>& listing)
{
    ForEachFound(folder + relative, L"*", [&](const WIN32_FIND_DATAW& found) {
        const bool isFolder = found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        const std::wstring path = relative + found.cFileName;
        listing.push_back({path, isFolder});
        // A link or junction may lead back up; its target is not part of the installation.
        if (isFolder && withSubFolders && !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            ListFolder(folder, path + L'\\', true, listing);
    });
}
}

bool CollectBackupFiles(const std::wstring& folder, std::vector<std::wstring>& list, bool ownFilesOnly)
{
    if (!IsFolder(folder)) return true;
    std::vector<TListedEntry> listing;
    ListFolder(FolderWithDelimiter(folder), L"", !ownFilesOnly, listing);
    for (const std::wstring& relative : SelectBackupFiles(listing, ownFilesOnly))
        if (auto path = JoinArchivePath(folder, relative)) list.push_back(*path);
    return true;
}

bool PruneOldBackups(const std::wstring& folder)
{
    LogProcedure log(L"BackUpPreviousNorvik");
    LogAdd(L"parametr Adresar = " + folder);
    if (!IsFolder(folder)) return true;
    try {
        std::vector<std::wstring> archives;
        ForEachFound(folder, L"Backup*.zip", [&](const WIN32_FIND_DATAW& found) {
            // A folder can match the pattern too, and DeleteFileW would fail on it.
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) archives.push_back(found.cFileName);
        });
        // The choice needs the complete set of names, so nothing is deleted while the folder is
        // still being read.
        for (const std::wstring& name : BackupsToPrune(archives)) {
            const std::wstring path = FolderWithDelimiter(folder) + name;
            // The first archive that cannot be deleted ends the loop, and those after it stay as
            // well.
            if (!DeleteFileW(path.c_str())) ThrowLastError(L"Cannot delete " + path);
        }
    } catch (const std::exception& error) {
        LogAddError(ExceptionMessage(error));
    }
    return true;
}
