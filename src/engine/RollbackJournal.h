#pragma once
#include "engine/RollbackRecords.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// The journal of the install run in progress, in its own folder inside the
// target folder (never among the places the backup saves): each record
// reaches the disk before the change it announces, and the previous versions
// of replaced files are moved into it: on the same volume nothing is copied.
// Where the previous version of a replaced file waits, and the path as the
// folder spelled its name, which the new version takes.
struct TKeptVersion {
    std::wstring spelled;
    std::wstring kept;
    std::wstring keptName;  // as the journal names it
};

class TRollbackJournal {
public:
    // Starts a journal in the existing target folder, replacing one left there.
    explicit TRollbackJournal(const std::wstring& targetFolder);
    ~TRollbackJournal();
    TRollbackJournal(const TRollbackJournal&) = delete;
    TRollbackJournal& operator=(const TRollbackJournal&) = delete;

    // Each is on the disk when it returns, unless in a batch. Paths are full paths inside the target folder.
    void BackupCompleted(const std::wstring& archive);
    void CreatingFile(const std::wstring& path);
    // Records the replacement of an existing file together with the kept file
    // its previous version will move to.
    TKeptVersion ReplacingFile(const std::wstring& path, std::uint32_t attributes);
    // Records every folder of the path that does not exist yet, the outermost first.
    void CreatingFoldersFor(const std::wstring& path);
    // Moves the previous version of a file that ReplacingFile recorded into the journal's folder, and records its arrival.
    void KeepPreviousVersion(const std::wstring& path, const TKeptVersion& kept);

    // The records between the two reach the disk together, when EndBatch
    // returns: it must come before the first change they announce.
    void BeginBatch();
    void EndBatch();
    // Records that the held file is about to be renamed to its name with "_".
    void MovingAside(const std::wstring& path, std::uint32_t attributes);

    // The run completed, or the user kept what it left: the journal and the
    // previous versions go.
    void Commit();
    // The commit's two halves, for a caller with something to do between
    // them: after the first the run is complete, whatever ends the process.
    void CommitJournal();
    void DropKeptVersions();

private:
    void Append(const TRollbackRecord& record);
    void Write(const std::string& lines);
    std::wstring Relative(const std::wstring& path) const;
    std::wstring Spelled(const std::wstring& path);

    std::wstring FTarget;  // with a trailing backslash
    void* FFile = nullptr;
    int FNextKept = 0;
    std::set<std::wstring> FKnownFolders;  // existing, or recorded as created
    // Of each folder that held a replaced file: its files' names in capitals, and as the folder spells them.
    std::map<std::wstring, std::map<std::wstring, std::wstring>> FSpellings;
    bool FInBatch = false;
    std::string FBatch;
};

// The journal of the run that is changing the target folder now, or null.
// Set for the time of the backup and the copy.
extern TRollbackJournal* ActiveJournal;

// Whether an earlier run left a journal in the folder (it was stopped short
// of its end: killed, or ended without its recovery).
bool HasRollbackJournal(const std::wstring& targetFolder);
// The backup archive the journal's run completed, or empty.
std::wstring RollbackJournalBackup(const std::wstring& targetFolder);
// Undoes every change of the journal's run that the backup does not give
// back, removes what the run left half done (part files, temporary archives
// in the backup folder) and then the journal. False when something could not
// be undone: a journal that cannot be read (nothing is undone then), a kept
// previous version that is not where the journal says it arrived, a change
// that fails; the journal and the kept versions then stay for another
// attempt. The log says what failed.
bool UndoJournalledRun(const std::wstring& targetFolder);
// Tells the user that the undo did not complete, and where the journal and
// the kept previous versions stay.
void ReportIncompleteUndo(const std::wstring& targetFolder);
// Keeps the folder as the journal's run left it, without its leftovers; a
// file that the run took away without giving its new version gets its
// previous version back.
void DiscardRollbackJournal(const std::wstring& targetFolder);
