#include "engine/RecoveryPrevNorvik.h"

#include "base/TextConvert.h"
#include "base/UnicodeConvert.h"
#include "base/text/Messages.h"
#include "engine/ArchivePath.h"
#include "engine/ArchiveReader.h"
#include "engine/EntryFiles.h"
#include "engine/RecoveryView.h"
#include "engine/RollbackJournal.h"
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
    // The backup never holds the installer's own folders: an entry there is not one it made.
    const TEntryTarget decided = EntryTarget(installFolder, L"", entry.name);
    if (!decided.path) throw std::runtime_error(decided.refusal);
    const std::optional<std::wstring>& target = decided.path;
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

// The steps in order, each run whatever the one before achieved: the journal
// gives back by renaming and removes what the run created, so that the
// archive's restore finds the room the run took, also on a drive the run
// filled up.
bool RestoreWithOutcome(TFInstall& form, TRecoveryView& view, bool undoJournal)
{
    LogProcedure log(L"RecoveryPrevNorvik");
    view.ShowRunning();
    bool restored = false;
    try {
        const bool undone = !undoJournal || UndoJournalledRun(form.AdrInstall);
        // Without a backup the journal alone gives the earlier installation back.
        const bool unpacked = (undoJournal && form.BackupNorvik.empty()) || RestoreArchive(form, view);
        restored = undone && unpacked;
    } catch (...) {
        ShowOutcome(view, false);
        throw;
    }
    ShowOutcome(view, restored);
    return restored;
}
}

bool RecoveryPrevNorvik(TFInstall& form, TRecoveryView& view)
{
    return RestoreWithOutcome(form, view, false);
}

bool RecoveryPrevNorvik(TFInstall& form)
{
    TFormRecoveryView view(form);
    return RecoveryPrevNorvik(form, view);
}

bool RestoreAfterBrokenOffRun(TFInstall& form, TRecoveryView& view)
{
    return RestoreWithOutcome(form, view, true);
}

bool RestoreAfterBrokenOffRun(TFInstall& form)
{
    TFormRecoveryView view(form);
    return RestoreAfterBrokenOffRun(form, view);
}
