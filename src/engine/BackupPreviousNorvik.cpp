/*
 * Runs the backup step: names the new archive, prunes old ones, collects the files of BackupPlaces
 * and packs them with WriteZipArchive, whose reports TPageProgress passes to the page and the log.
 * BackUpPreviousNorvik wraps PackInstallation, turning an exception into a dialog and a false
 * result, and cleans up after each false result. The two share form.BackupNorvik, which is set
 * before the packing so that the cleanup knows which file to delete. The process-wide
 * StopRequested also decides whether a finished archive counts.
 */
#include "engine/BackupPreviousNorvik.h"

#include "base/ProcessState.h"
#include "base/TextConvert.h"
#include "base/UnicodeConvert.h"
#include "base/text/Messages.h"
#include "engine/BackupFiles.h"
#include "engine/BackupSelection.h"
#include "engine/BackupView.h"
#include "engine/InstallPaths.h"
#include "engine/ZipWriter.h"
#include "log/InstallLog.h"
#include "ui/MessageDlg.h"
#include "wizard/FInstall.h"
#include "wizard/FolderCreation.h"
#include "wizard/MessageText.h"

#include <windows.h>

#include <optional>
#include <stdexcept>

namespace {
// The folder must end in a delimiter, because the name is appended as it is.
std::wstring ArchivePathFor(const std::wstring& backupFolder)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    return backupFolder + BackupArchiveName({now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond});
}

std::vector<std::wstring> CollectInstallation(const std::wstring& installFolder)
{
    std::vector<std::wstring> files;
    if (!IsFolder(installFolder)) return files;
    // The Backup folder is not among the places, and the target folder gives only its own files,
    // so earlier archives are not packed again.
    for (const TBackupPlace& place : BackupPlaces)
        CollectBackupFiles(installFolder + std::wstring(place.folder), files, place.ownFilesOnly);
    return files;
}

// The writer's reports on the backup page and in the log; the stop it is
// asked about is the process-wide one that the Stop button sets.
class TPageProgress : public TArchiveProgress {
public:
    explicit TPageProgress(TBackupView& view) : FView(view) {}

    void FileStarted(std::size_t index, const TArchiveItem& item) override
    {
        const std::wstring& path = item.source;
        FView.ShowFile(path, int(index));
        LogAdd(Text(msgAddFileToArchive) + path);
        FView.ProcessMessages();
    }

    // The byte counts are not shown; handling messages here lets Stop be pressed in the middle of
    // a large file.
    void FileBytes(std::uint64_t, std::uint64_t) override { FView.ProcessMessages(); }

    bool StopRequested() override { return ::StopRequested; }

    std::optional<std::uint64_t> FreeSpace(const std::wstring& folder) override
    {
        ULARGE_INTEGER available;
        // This is the space available to the current user, which a quota can make smaller than the
        // free space of the disk.
        if (!GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr)) return std::nullopt;
        return available.QuadPart;
    }

private:
    TBackupView& FView;
};

// A write that ran out of space: the user learns which archive, and the run
// stops as if Stop had been pressed.
void ReportDiskFull(const std::wstring& archive)
{
    ShowError(WithArgument(Text(msgBackupNoDiskSpace), archive));
    StopRequested = true;
    // Marks the run as failed, which a stop by the user alone does not.
    RunFailed = true;
}

// The plain system dialog, not the installer's box: the error may come from
// anything, also from the box itself.
void ReportBackupError(const std::wstring& message)
{
    const std::wstring text = Text(msgBackupError) + message;
    LogAddError(text);
    MessageBoxW(GetActiveWindow(), text.c_str(), L"NorvikInstall", MB_OK);
}

bool PackInstallation(TFInstall& form, TBackupView& view)
{
    const std::wstring installFolder = FolderWithDelimiter(form.AdrInstall);
    const std::wstring backupFolder = installFolder + L"Backup\\";
    form.BackupNorvik = ArchivePathFor(backupFolder);
    PruneOldBackups(backupFolder);

    LogAdd(Text(msgBackupScan));
    const std::vector<std::wstring> files = CollectInstallation(installFolder);
    if (files.empty()) {
        // No archive was made, so no path may remain that the recovery could take for one.
        form.BackupNorvik.clear();
        return true;
    }

    view.StartFiles(int(files.size()));
    // Created only once there is something to pack, so an empty installation gets no Backup
    // folder.
    if (!CreateFolderWithParents(backupFolder))
        throw std::runtime_error("Cannot create the folder " + Utf8FromWide(backupFolder));
    LogAdd(Text(msgCreateArchive) + form.BackupNorvik);
    std::vector<TArchiveItem> items;
    // The stored name is the path without the install folder, whose closing delimiter counts: with
    // "C:\Norvik\", 10 characters long, "C:\Norvik\System\a.dll" is stored as "System\a.dll".
    for (const std::wstring& file : files) items.push_back({file, file.substr(installFolder.size())});

    TPageProgress progress(view);
    const TArchiveResult result = WriteZipArchive(form.BackupNorvik, items, progress);
    switch (result.status) {
    // A stop can arrive when the archive is already complete; the result is then false and the
    // caller deletes the archive.
    case TArchiveStatus::Written: return !StopRequested;
    case TArchiveStatus::DiskFull: ReportDiskFull(form.BackupNorvik); break;
    case TArchiveStatus::Failed: throw std::runtime_error(result.reason);
    case TArchiveStatus::Stopped: break;
    }
    LogAdd(Text(msgInstallCancelledMark));
    return false;
}
}

bool BackUpPreviousNorvik(TFInstall& form, TBackupView& view)
{
    form.ObnovaPrevNorvik = false;
    if (form.VypnoutBackup) return true;

    bool saved = false;
    {
        LogProcedure log(L"BackUpPreviousNorvik");
        try {
            saved = PackInstallation(form, view);
        } catch (const std::exception& error) {
            ReportBackupError(ExceptionMessage(error));
        }
    }
    view.Clear();
    if (!saved) {
        view.ShowFirstPage();
        // The failure may have come before the archive was created, so a deletion that finds no
        // file is not reported.
        if (!form.BackupNorvik.empty()) DeleteFileW(form.BackupNorvik.c_str());
        form.BackupNorvik.clear();
    }
    return saved;
}

bool BackUpPreviousNorvik(TFInstall& form)
{
    TFormBackupView view(form);
    return BackUpPreviousNorvik(form, view);
}
