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
    Kept,           // the previous version has arrived at the kept file `keptName`
    Returned,       // an undo has put the kept file `keptName` back
    Aside,          // the file's previous version is about to move to path + "_" (a held file)
};

struct TRollbackRecord {
    TRollbackKind kind = TRollbackKind::Created;
    std::wstring path;             // all but Kept and Returned
    std::wstring keptName;         // Replacing, Kept and Returned: relative to the folder of kept files
    std::uint32_t attributes = 0;  // Replacing and Aside: the previous version's file attributes
    bool operator==(const TRollbackRecord&) const = default;
};

// The first line of every journal: a journal without it, or of another
// version, is not read as records.
inline constexpr std::string_view kJournalVersionLine = "norvik-rollback-journal\t1\n";

// The path below the target folder (which ends in a backslash) as the journal
// records it: the target's letter case aside, doubled backslashes, "."
// components and the trailing dots and blanks that Windows drops are dropped
// as Windows does. None for a path that is not inside the target folder, or
// whose record the reader would refuse (a "..", a colon, a control character
// such as a tab or a line feed).
std::optional<std::wstring> JournalPathBelow(std::wstring_view target, std::wstring_view path);

// One line of the journal, UTF-8, ending in a line feed; none when its reader
// would not read it back as the same record (a path that breaks the rule
// above, text that UTF-8 cannot carry such as a lone surrogate).
std::optional<std::string> JournalLine(const TRollbackRecord& record);

// A complete line of the journal that is not a record: its number (the
// version line is the first) and its bytes.
struct TJournalDamage {
    std::size_t line = 0;
    std::string text;
};

// Only the last line can be torn (the end of a write that a kill or a power
// cut cut short): it has no line feed and is left out, as is the change it
// would have announced, which was never begun. Every complete line must be
// the version line first and then a record; at the first that is not, the
// reading ends with its damage. A text without a complete line is a journal
// of a run that began nothing.
struct TJournalReading {
    std::vector<TRollbackRecord> records;  // the whole ones, up to any damage
    std::optional<TJournalDamage> damage;
    std::size_t wholeLength = 0;  // of the text up to the end of its last complete line
};
TJournalReading ReadJournal(std::string_view text);

// A line as the log may show it: printable, whatever bytes it holds.
std::wstring LineForLog(std::string_view line);

// One step that undoes the run, in the order they must be taken.
struct TUndoStep {
    enum TKind { RemoveFile, RemoveEmptyFolder, PutBack, SetAttributes } kind;
    std::wstring path;  // relative to the target folder
    std::wstring from;  // PutBack: where the previous version is, relative to the target folder
    std::uint32_t attributes = 0;  // PutBack and SetAttributes
    std::wstring keptName;  // PutBack of a kept file: its name, for the record that it went back
    bool mustExist = false;  // PutBack: the journal says the previous version is at `from`
    bool operator==(const TUndoStep&) const = default;
};

// The steps that undo the journal's changes, the last change first. `keptFolder`
// is where kept files lie, relative to the target folder with a trailing
// backslash. Each step is meant to be skipped where it finds nothing to do, so
// that a change announced but never made is harmless; but a kept file that the
// journal says arrived must be there. The part files of the run are not among
// them: they go before the first step.
std::vector<TUndoStep> UndoSteps(const std::vector<TRollbackRecord>& records, const std::wstring& keptFolder);

// The backup archive of the journal's run, if it was completed.
std::optional<std::wstring> JournalBackup(const std::vector<TRollbackRecord>& records);

// The part file a run writes an entry to before it replaces the target.
inline constexpr std::wstring_view kPartSuffix = L".norvik-part";
