#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What an install run writes into its rollback journal before each change of
// the target folder, so that a run that does not complete (a stop, a failure,
// a killed process) can be undone to the last byte. Paths are relative to the
// target folder.
enum class TRollbackKind {
    Backup,         // the backup archive is complete: path is its full path
    CreatedFolder,  // the run is about to create this folder
    Created,        // the run is about to create this file
    Replacing,      // the run is about to write the new version of this existing file beside it, as a part file,
                    // and then to move the previous version to the kept file `keptName`
    Aside,          // the file's previous version is about to move to path + "_" (a held file)
};

struct TRollbackRecord {
    TRollbackKind kind = TRollbackKind::Created;
    std::wstring path;
    std::wstring keptName;         // Replacing only
    std::uint32_t attributes = 0;  // Replacing and Aside: the previous version's file attributes
    bool operator==(const TRollbackRecord&) const = default;
};

// One line of the journal, UTF-8, ending in a line feed.
std::string JournalLine(const TRollbackRecord& record);

// The records of a journal's text. A line that is not a whole record (the last
// one of a run killed while writing it, or anything damaged) ends the reading:
// the change it would announce was never begun.
std::vector<TRollbackRecord> ParseJournal(std::string_view text);

// One step that undoes the run, in the order they must be taken.
struct TUndoStep {
    enum TKind { RemoveFile, RemoveEmptyFolder, PutBack, SetAttributes } kind;
    std::wstring path;  // relative to the target folder
    std::wstring from;  // PutBack: where the previous version is, relative to the target folder
    std::uint32_t attributes = 0;  // PutBack and SetAttributes
    bool operator==(const TUndoStep&) const = default;
};

// The steps that undo the journal's changes, the last change first. `keptFolder`
// is where kept files lie, relative to the target folder with a trailing
// backslash. Each step is meant to be skipped where it finds nothing to do, so
// that a change announced but never made is harmless. The part files of the
// run are not among them: they go before the first step.
std::vector<TUndoStep> UndoSteps(const std::vector<TRollbackRecord>& records, const std::wstring& keptFolder);

// The backup archive of the journal's run, if it was completed.
std::optional<std::wstring> JournalBackup(const std::vector<TRollbackRecord>& records);

// The part file a run writes an entry to before it replaces the target.
inline constexpr std::wstring_view kPartSuffix = L".norvik-part";
