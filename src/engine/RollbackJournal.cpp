#include "engine/RollbackJournal.h"

#include "base/AsciiText.h"
#include "base/Win32Error.h"
#include "base/text/Messages.h"
#include "engine/EntryFiles.h"
#include "engine/InstallPaths.h"
#include "log/InstallLog.h"
#include "setupdat/LocalFile.h"
#include "ui/MessageDlg.h"
#include "wizard/MessageText.h"

#include <windows.h>

TRollbackJournal* ActiveJournal = nullptr;

namespace {
constexpr wchar_t kJournalFolder[] = L"NorvikInstall.rollback\\";
constexpr wchar_t kKeptFolder[] = L"NorvikInstall.rollback\\kept\\";
constexpr wchar_t kJournalFile[] = L"NorvikInstall.rollback\\journal.txt";
constexpr int kKeptPerFolder = 100;

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

TJournalReading ReadJournalIn(const std::wstring& target)
{
    const std::optional<std::string> text = ReadFileBytes(target + kJournalFile);
    return text ? ReadJournal(*text) : TJournalReading{};
}

std::vector<TRollbackRecord> ReadRecords(const std::wstring& target) { return ReadJournalIn(target).records; }

bool FlushFile(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const BOOL flushed = FlushFileBuffers(file);
    const DWORD error = GetLastError();
    CloseHandle(file);
    SetLastError(error);
    return flushed != FALSE;
}

// A previous version on another volume than the journal (a sub-folder that is
// a junction or a mounted folder) is copied. The copy takes the kept file's
// name only once it is whole on the disk, and the previous version goes only
// after that: a kept file that is there is whole, whenever the run stopped.
void KeepCopy(const std::wstring& path, const std::wstring& kept)
{
    const std::wstring copy = kept + L".copy";
    if (!CopyFileW(path.c_str(), copy.c_str(), FALSE) || !FlushFile(copy) ||
        !MoveFileExW(copy.c_str(), kept.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        DeleteFileW(copy.c_str());
        throw Win32Error(L"Cannot copy the file " + path + L" to " + kept, error);
    }
    if (!DeleteFileW(path.c_str())) ThrowLastError(L"Cannot delete the file " + path);
}

// Putting back may copy too: a copy broken off leaves the kept file where it
// was, for another attempt.
constexpr DWORD kPutBackFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH;

void WriteLines(HANDLE file, const std::string& lines, const std::wstring& path)
{
    DWORD written = 0;
    if (!WriteFile(file, lines.data(), DWORD(lines.size()), &written, nullptr) || written != lines.size())
        ThrowLastError(L"Cannot write the file " + path);
}

std::string LineOf(const TRollbackRecord& record, const std::wstring& target)
{
    const std::optional<std::string> line = JournalLine(record);
    if (!line)
        throw Win32Error(L"The journal in " + target + L" cannot hold the path " +
                             (record.path.empty() ? record.keptName : record.path),
                         ERROR_INVALID_NAME);
    return *line;
}

// The records an undo adds to the journal of the run it undoes, so that
// another attempt after a failure knows which kept files went back already.
// The torn end of a killed write goes first: a record after it would make it
// a complete line that cannot be read.
class TUndoRecords {
public:
    TUndoRecords(const std::wstring& target, std::size_t wholeLength) : FPath(target + kJournalFile)
    {
        FFile = CreateFileW(FPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        LARGE_INTEGER end{};
        end.QuadPart = LONGLONG(wholeLength);
        if (FFile != INVALID_HANDLE_VALUE &&
            (!SetFilePointerEx(FFile, end, nullptr, FILE_BEGIN) || !SetEndOfFile(FFile))) {
            CloseHandle(FFile);
            FFile = INVALID_HANDLE_VALUE;
        }
    }
    ~TUndoRecords()
    {
        if (FFile == INVALID_HANDLE_VALUE) return;
        FlushFileBuffers(FFile);
        CloseHandle(FFile);
    }
    TUndoRecords(const TUndoRecords&) = delete;
    TUndoRecords& operator=(const TUndoRecords&) = delete;

    // False when the record cannot be written: another attempt would then
    // take the kept file for lost, and fail rather than succeed.
    bool Returned(const std::wstring& keptName)
    {
        const std::optional<std::string> line = JournalLine({TRollbackKind::Returned, L"", keptName});
        DWORD written = 0;
        return FFile != INVALID_HANDLE_VALUE && line &&
               WriteFile(FFile, line->data(), DWORD(line->size()), &written, nullptr) && written == line->size();
    }

private:
    std::wstring FPath;
    HANDLE FFile = INVALID_HANDLE_VALUE;
};

// Calls `visit` with each file and folder in the folder, "." and ".." left out.
template <class TVisit>
void ForEachIn(const std::wstring& folder, TVisit visit)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..") visit(found);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

template <class TTaken>
void RemoveFilesIn(const std::wstring& folder, TTaken taken)
{
    ForEachIn(folder, [&](const WIN32_FIND_DATAW& found) {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !taken(std::wstring_view(found.cFileName))) return;
        const std::wstring path = folder + found.cFileName;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.c_str());
    });
}

// libzip writes an archive under its name and a random suffix and renames it
// when it is complete: "Backup20261214131415.zip.a1B2c3". The wildcards of
// the system would also match the complete archives, so the names are tested here.
bool IsUnfinishedBackup(std::wstring_view name)
{
    const std::size_t zip = name.find(L".zip.");
    return EqualIgnoringAsciiCase(name.substr(0, 6), L"Backup") && zip != std::wstring_view::npos && zip + 5 < name.size();
}

std::wstring Capitals(std::wstring name)
{
    if (!name.empty()) CharUpperBuffW(name.data(), DWORD(name.size()));
    return name;
}

std::map<std::wstring, std::wstring> SpellingsIn(const std::wstring& folder)
{
    std::map<std::wstring, std::wstring> spellings;
    ForEachIn(folder, [&](const WIN32_FIND_DATAW& found) {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) spellings.emplace(Capitals(found.cFileName), found.cFileName);
    });
    return spellings;
}

bool IsPartFile(std::wstring_view name)
{
    return name.size() > kPartSuffix.size() &&
           EqualIgnoringAsciiCase(name.substr(name.size() - kPartSuffix.size()), kPartSuffix);
}

// What a run leaves half done wherever it stopped: the part files in the
// folders of the entries it journalled (one look at each folder: testing the
// name of every entry's part file would read the folder once per entry), and
// libzip's temporary archive of an unfinished backup.
void RemoveUnfinishedBackups(const std::wstring& target) { RemoveFilesIn(target + L"Backup\\", IsUnfinishedBackup); }

void RemoveLeftovers(const std::wstring& target, const std::vector<TRollbackRecord>& records)
{
    std::set<std::wstring> folders;
    for (const TRollbackRecord& record : records)
        if (record.kind != TRollbackKind::Backup && record.kind != TRollbackKind::CreatedFolder)
            folders.insert(FolderPartOf(target + record.path));
    for (const std::wstring& folder : folders) RemoveFilesIn(folder, IsPartFile);
    RemoveUnfinishedBackups(target);
}

void RemoveKeptVersions(const std::wstring& target)
{
    const std::wstring kept = target + kKeptFolder;
    ForEachIn(kept, [&](const WIN32_FIND_DATAW& found) {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return;
        RemoveFilesIn(kept + found.cFileName + L"\\", [](std::wstring_view) { return true; });
        RemoveDirectoryW((kept + found.cFileName).c_str());
    });
    RemoveDirectoryW(kept.c_str());
    RemoveDirectoryW((target + kJournalFolder).c_str());
}

// The journal goes first: a run killed here is complete, and its previous
// versions must not go while a journal could still put some of them back.
void RemoveJournalFiles(const std::wstring& target)
{
    DeleteFileW((target + kJournalFile).c_str());
    RemoveKeptVersions(target);
}

bool RemoveFile(const std::wstring& path)
{
    if (!Exists(path)) return true;
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return DeleteFileW(path.c_str()) != FALSE;
}

bool Undo(const std::wstring& target, const TUndoStep& step, TUndoRecords& records)
{
    const std::wstring path = target + step.path;
    switch (step.kind) {
    case TUndoStep::RemoveFile: return RemoveFile(path);
    case TUndoStep::RemoveEmptyFolder:
        // Not empty: it holds what the run did not create, and stays.
        RemoveDirectoryW(path.c_str());
        return true;
    case TUndoStep::PutBack: {
        const std::wstring from = target + step.from;
        if (!Exists(from)) {
            if (!step.mustExist) return true;  // announced, never moved: the previous version never left
            LogAddError(L"The kept previous version " + from + L" of " + path + L" is missing");
            SetLastError(ERROR_FILE_NOT_FOUND);
            return false;
        }
        if (!RemoveFile(path)) return false;
        if (!MoveFileExW(from.c_str(), path.c_str(), kPutBackFlags)) return false;
        if (!SetFileAttributesW(path.c_str(), step.attributes)) return false;
        return step.keptName.empty() || records.Returned(step.keptName);
    }
    case TUndoStep::SetAttributes: return !Exists(path) || SetFileAttributesW(path.c_str(), step.attributes) != FALSE;
    }
    return false;
}
}

TRollbackJournal::TRollbackJournal(const std::wstring& targetFolder) : FTarget(FolderWithDelimiter(targetFolder))
{
    DiscardRollbackJournal(FTarget);
    for (const wchar_t* folder : {kJournalFolder, kKeptFolder})
        if (!CreateDirectoryW((FTarget + folder).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            ThrowLastError(L"Cannot create the folder " + FTarget + folder);
    SetFileAttributesW((FTarget + kJournalFolder).c_str(), FILE_ATTRIBUTE_HIDDEN);
    HANDLE file = CreateFileW((FTarget + kJournalFile).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) ThrowLastError(L"Cannot create the file " + FTarget + kJournalFile);
    FFile = file;
    Write(std::string(kJournalVersionLine));
}

TRollbackJournal::~TRollbackJournal()
{
    if (FFile) CloseHandle(FFile);
}

void TRollbackJournal::Append(const TRollbackRecord& record)
{
    if (FInBatch)
        FBatch += LineOf(record, FTarget);
    else
        Write(LineOf(record, FTarget));
}

void TRollbackJournal::Write(const std::string& lines)
{
    WriteLines(FFile, lines, FTarget + kJournalFile);
    if (!FlushFileBuffers(FFile)) ThrowLastError(L"Cannot write the file " + FTarget + kJournalFile);
}

void TRollbackJournal::BeginBatch() { FInBatch = true; }

// A flush makes the system write the data of every file written since the
// last one: once per file, it turns the whole copy into synchronous writes.
void TRollbackJournal::EndBatch()
{
    FInBatch = false;
    std::string lines;
    lines.swap(FBatch);
    if (!lines.empty()) Write(lines);
}

std::wstring TRollbackJournal::Relative(const std::wstring& path) const
{
    const std::optional<std::wstring> relative = JournalPathBelow(FTarget, path);
    if (!relative)
        throw Win32Error(L"The journal of the folder " + FTarget + L" cannot record the path " + path,
                         ERROR_INVALID_NAME);
    return *relative;
}

void TRollbackJournal::BackupCompleted(const std::wstring& archive)
{
    HANDLE file = CreateFileW(archive.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) ThrowLastError(L"Cannot open the file " + archive);
    const BOOL flushed = FlushFileBuffers(file);
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (!flushed) throw Win32Error(L"Cannot write the file " + archive, error);
    Append({TRollbackKind::Backup, archive});
}

void TRollbackJournal::CreatingFile(const std::wstring& path) { Append({TRollbackKind::Created, Relative(path)}); }

// The kept files lie a hundred to a folder: the system looks through a whole
// folder for a name that is not there yet, as each moved file's new name is.
TKeptVersion TRollbackJournal::ReplacingFile(const std::wstring& path, std::uint32_t attributes)
{
    const std::wstring spelled = Spelled(path);
    const int number = FNextKept++;
    const std::wstring bucket = std::to_wstring(number / kKeptPerFolder);
    if (number % kKeptPerFolder == 0 && !CreateDirectoryW((FTarget + kKeptFolder + bucket).c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS)
        ThrowLastError(L"Cannot create the folder " + FTarget + kKeptFolder + bucket);
    const std::wstring name = bucket + L"\\" + std::to_wstring(number);
    Append({TRollbackKind::Replacing, Relative(spelled), name, attributes});
    return {spelled, FTarget + kKeptFolder + name, name};
}

// A folder is read once for the spellings of all its files: a search for
// each name would read it once per file. A file that came later is looked up.
std::wstring TRollbackJournal::Spelled(const std::wstring& path)
{
    const std::wstring folder = FolderPartOf(path);
    auto spellings = FSpellings.find(folder);
    if (spellings == FSpellings.end()) spellings = FSpellings.emplace(folder, SpellingsIn(folder)).first;
    const auto spelled = spellings->second.find(Capitals(path.substr(folder.size())));
    return spelled != spellings->second.end() ? folder + spelled->second : AsSpelledOnDisk(path);
}

void TRollbackJournal::CreatingFoldersFor(const std::wstring& path)
{
    std::vector<std::wstring> missing;
    for (std::wstring folder = FolderPartOf(path); folder.size() > FTarget.size();) {
        if (FKnownFolders.count(folder)) break;
        FKnownFolders.insert(folder);
        if (Exists(folder)) break;
        folder.pop_back();
        missing.push_back(folder);
        folder = FolderPartOf(folder);
    }
    for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder)
        Append({TRollbackKind::CreatedFolder, Relative(*folder)});
}

// The record that the previous version arrived is written without a flush:
// a killed process's writes reach the file all the same, and the next flush
// of the journal (its next package) takes it along. Only a power cut can lose
// it, and then the undo takes a missing kept file for one never moved.
void TRollbackJournal::KeepPreviousVersion(const std::wstring& path, const TKeptVersion& kept)
{
    if (!MoveFileExW(path.c_str(), kept.kept.c_str(), MOVEFILE_WRITE_THROUGH)) {
        if (GetLastError() != ERROR_NOT_SAME_DEVICE) ThrowLastError(L"Cannot move the file " + path);
        KeepCopy(path, kept.kept);
    }
    WriteLines(FFile, LineOf({TRollbackKind::Kept, L"", kept.keptName}, FTarget), FTarget + kJournalFile);
}

void TRollbackJournal::MovingAside(const std::wstring& path, std::uint32_t attributes)
{
    Append({TRollbackKind::Aside, Relative(AsSpelledOnDisk(path)), L"", attributes});
}

// A completed run, or one that ended in its backup, left no part files.
void TRollbackJournal::Commit()
{
    CommitJournal();
    DropKeptVersions();
}

void TRollbackJournal::CommitJournal()
{
    CloseHandle(FFile);
    FFile = nullptr;
    RemoveUnfinishedBackups(FTarget);
    DeleteFileW((FTarget + kJournalFile).c_str());
}

void TRollbackJournal::DropKeptVersions() { RemoveKeptVersions(FTarget); }

bool HasRollbackJournal(const std::wstring& targetFolder)
{
    return !targetFolder.empty() && Exists(FolderWithDelimiter(targetFolder) + kJournalFile);
}

std::wstring RollbackJournalBackup(const std::wstring& targetFolder)
{
    const std::wstring target = FolderWithDelimiter(targetFolder);
    const std::optional<std::wstring> backup = JournalBackup(ReadRecords(target));
    // Only an archive of the folder's own backups is restored, whatever the journal says.
    const std::wstring backupFolder = target + L"Backup\\";
    if (!backup || backup->size() <= backupFolder.size() ||
        !EqualIgnoringAsciiCase(std::wstring_view(*backup).substr(0, backupFolder.size()), backupFolder) ||
        backup->find(L'\\', backupFolder.size()) != std::wstring::npos || !Exists(*backup))
        return {};
    return *backup;
}

bool UndoJournalledRun(const std::wstring& targetFolder)
{
    LogProcedure log(L"UndoJournalledRun");
    const std::wstring target = FolderWithDelimiter(targetFolder);
    const TJournalReading journal = ReadJournalIn(target);
    if (journal.damage) {
        LogAddError(L"The journal " + target + kJournalFile + L" cannot be read at its line " +
                    std::to_wstring(journal.damage->line) + L": \"" + LineForLog(journal.damage->text) + L"\"");
        return false;
    }
    // First, so that a folder the run created is empty when its turn comes.
    RemoveLeftovers(target, journal.records);
    bool undone = true;
    {
        TUndoRecords records(target, journal.wholeLength);
        for (const TUndoStep& step : UndoSteps(journal.records, kKeptFolder)) {
            if (Undo(target, step, records)) continue;
            LogAddError(L"Cannot undo the change of " + target + step.path + L" (" + std::to_wstring(GetLastError()) +
                        L")");
            undone = false;
        }
    }
    if (undone) RemoveJournalFiles(target);
    return undone;
}

void ReportIncompleteUndo(const std::wstring& targetFolder)
{
    ShowError(WithArgument(Text(msgUndoIncomplete), FolderWithDelimiter(targetFolder) + kJournalFolder));
}

namespace {
// A file whose new version never took its name would be gone in both
// versions once the journal goes: its previous version stays instead.
void PutBackWhereNothingArrived(const std::wstring& target, const std::vector<TRollbackRecord>& records)
{
    for (const TRollbackRecord& record : records) {
        const std::wstring path = target + record.path;
        const std::wstring kept = target + kKeptFolder + record.keptName;
        if (record.kind != TRollbackKind::Replacing || Exists(path) || !Exists(kept)) continue;
        if (MoveFileExW(kept.c_str(), path.c_str(), MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH))
            SetFileAttributesW(path.c_str(), record.attributes);
        else
            LogAddError(L"Cannot put back the previous version of " + path + L" (" + std::to_wstring(GetLastError()) + L")");
    }
}
}

void DiscardRollbackJournal(const std::wstring& targetFolder)
{
    const std::wstring target = FolderWithDelimiter(targetFolder);
    const std::vector<TRollbackRecord> records = ReadRecords(target);
    RemoveLeftovers(target, records);
    PutBackWhereNothingArrived(target, records);
    RemoveJournalFiles(target);
}
