#include "engine/RecoveryPrevNorvik.h"

#include "base/TextConvert.h"
#include "base/UnicodeConvert.h"
#include "base/text/Messages.h"
#include "engine/ArchivePath.h"
#include "engine/ArchiveReader.h"
#include "engine/EntryFiles.h"
#include "engine/RecoveryView.h"
#include "log/InstallLog.h"
#include "setupdat/SystemOemCodePage.h"
#include "wizard/FInstall.h"
#include "wizard/MessageText.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {
// Enough for a file that a closing program releases a moment later; an entry
// that fails this often is left and makes the recovery a failure.
constexpr int kAttemptsPerEntry = 3;

void onBackupExtractFile(TRecoveryView& view, const std::wstring& fileName)
{
    LogProcedure log(L"onBackupExtractFile");
    LogAdd(Text(msgExtractArchive) + fileName);
    view.ShowFile(fileName);
    view.ProcessMessages();
}

void RestoreEntry(TRecoveryView& view, TArchiveReader& reader, const TArchiveEntry& entry,
                  const std::wstring& installFolder, TKnownFolders& folders)
{
    const std::optional<std::wstring> target = JoinArchivePath(installFolder, entry.name);
    if (!target)
        throw std::runtime_error("The entry " + Utf8FromWide(entry.name) + " would be written outside the folder " +
                                 Utf8FromWide(installFolder));
    // Only the same bytes count as unchanged: a file of the failed copy with the size and the day of
    // the saved one (a build of the same day) would otherwise stay instead of the saved one.
    if (entry.IsFolder() || FileHoldsEntry(*target, entry)) return;

    std::optional<TKeptAttributes> attributes;
    if (GetFileAttributesW(target->c_str()) != INVALID_FILE_ATTRIBUTES) attributes.emplace(*target);
    std::wstring fileName = entry.name;
    std::replace(fileName.begin(), fileName.end(), L'/', L'\\');
    onBackupExtractFile(view, fileName);
    const TExtractProgress progress = [&](std::uint64_t, std::uint64_t) {
        view.ProcessMessages();
        return true;
    };
    // Nobody is asked during the recovery: a file that cannot be created is a failed attempt.
    const TPlaceResult placed =
        PlaceEntry(reader, entry, *target, folders, progress, [](const std::wstring&) { return false; });
    if (placed != TPlaceResult::Written)
        throw std::runtime_error("Cannot create the file " + Utf8FromWide(*target));
}

// True when the entry was written or found unchanged within its attempts.
bool RestoreWithAttempts(TRecoveryView& view, TArchiveReader& reader, const TArchiveEntry& entry,
                         const std::wstring& installFolder, TKnownFolders& folders)
{
    for (int attempt = 1;; ++attempt) {
        try {
            RestoreEntry(view, reader, entry, installFolder, folders);
            return true;
        } catch (const std::exception& error) {
            LogAddError(WithArgument(Text(msgInstallErrorRestoreQuestion), ExceptionMessage(error)));
            if (attempt == kAttemptsPerEntry) return false;
        }
    }
}

bool RestoreArchive(TFInstall& form, TRecoveryView& view)
{
    LogAdd(Text(msgBackupScan));
    view.StartEntries(0);
    TArchiveReader reader(form.BackupNorvik, "", SystemOemCodePage());
    const std::vector<TArchiveEntry>& entries = reader.Entries();
    view.StartEntries(int(entries.size()));
    bool everyEntry = true;
    TKnownFolders folders;
    for (const TArchiveEntry& entry : entries) {
        if (!RestoreWithAttempts(view, reader, entry, form.AdrInstall, folders)) everyEntry = false;
        view.EntryDone();
    }
    return !entries.empty() && everyEntry;
}

void ShowOutcome(TRecoveryView& view, bool restored)
{
    const std::wstring text = Text(restored ? msgRestoreDone : msgRestoreFailed);
    view.ShowOutcome(text);
    LogAddError(text);
}
}

bool RecoveryPrevNorvik(TFInstall& form, TRecoveryView& view)
{
    LogProcedure log(L"RecoveryPrevNorvik");
    view.ShowRunning();
    bool restored = false;
    try {
        restored = RestoreArchive(form, view);
    } catch (...) {
        ShowOutcome(view, false);
        throw;
    }
    ShowOutcome(view, restored);
    return restored;
}

bool RecoveryPrevNorvik(TFInstall& form)
{
    TFormRecoveryView view(form);
    return RecoveryPrevNorvik(form, view);
}
