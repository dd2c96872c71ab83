#include "engine/RollbackJournal.h"

#include "base/AsciiText.h"
#include "base/Win32Error.h"
#include "engine/EntryFiles.h"
#include "engine/InstallPaths.h"
#include "log/InstallLog.h"
#include "setupdat/LocalFile.h"

#include <windows.h>

TRollbackJournal* ActiveJournal = nullptr;

namespace {
constexpr wchar_t kJournalFolder[] = L"NorvikInstall.rollback\\";
constexpr wchar_t kKeptFolder[] = L"NorvikInstall.rollback\\kept\\";
constexpr wchar_t kJournalFile[] = L"NorvikInstall.rollback\\journal.txt";

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::vector<TRollbackRecord> ReadRecords(const std::wstring& target)
{
    const std::optional<std::string> text = ReadFileBytes(target + kJournalFile);
    return text ? ParseJournal(*text) : std::vector<TRollbackRecord>{};
}

template <class TTaken>
void RemoveFilesIn(const std::wstring& folder, TTaken taken)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !taken(std::wstring_view(found.cFileName)))
            continue;
        SetFileAttributesW((folder + found.cFileName).c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW((folder + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// libzip writes an archive under its name and a random suffix and renames it
// when it is complete: "Backup20261214131415.zip.a1B2c3". The wildcards of
// the system would also match the complete archives, so the names are tested here.
bool IsUnfinishedBackup(std::wstring_view name)
{
    const std::size_t zip = name.find(L".zip.");
    return EqualIgnoringAsciiCase(name.substr(0, 6), L"Backup") && zip != std::wstring_view::npos && zip + 5 < name.size();
}

// What a run leaves half done wherever it stopped: the part files of the
// entries it journalled, and libzip's temporary archive of an unfinished backup.
void RemoveLeftovers(const std::wstring& target, const std::vector<TRollbackRecord>& records)
{
    for (const TRollbackRecord& record : records)
        if (record.kind != TRollbackKind::Backup && record.kind != TRollbackKind::CreatedFolder)
            DeleteFileW((target + record.path + std::wstring(kPartSuffix)).c_str());
    RemoveFilesIn(target + L"Backup\\", IsUnfinishedBackup);
}

// The journal goes first: a run killed here is complete, and its previous
// versions must not go while a journal could still put some of them back.
void RemoveJournalFiles(const std::wstring& target)
{
    DeleteFileW((target + kJournalFile).c_str());
    RemoveFilesIn(target + kKeptFolder, [](std::wstring_view) { return true; });
    RemoveDirectoryW((target + kKeptFolder).c_str());
    RemoveDirectoryW((target + kJournalFolder).c_str());
}

bool RemoveFile(const std::wstring& path)
{
    if (!Exists(path)) return true;
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return DeleteFileW(path.c_str()) != FALSE;
}

bool Undo(const std::wstring& target, const TUndoStep& step)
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
        if (!Exists(from)) return true;  // announced, never moved: the previous version never left
        if (!RemoveFile(path)) return false;
        if (!MoveFileExW(from.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return false;
        return SetFileAttributesW(path.c_str(), step.attributes) != FALSE;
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
    if (!FlushFileBuffers(file)) ThrowLastError(L"Cannot write the file " + FTarget + kJournalFile);
}

TRollbackJournal::~TRollbackJournal()
{
    if (FFile) CloseHandle(FFile);
}

void TRollbackJournal::Append(const TRollbackRecord& record)
{
    const std::string line = JournalLine(record);
    DWORD written = 0;
    if (!WriteFile(FFile, line.data(), DWORD(line.size()), &written, nullptr) || written != line.size() ||
        !FlushFileBuffers(FFile))
        ThrowLastError(L"Cannot write the file " + FTarget + kJournalFile);
}

std::wstring TRollbackJournal::Relative(const std::wstring& path) const
{
    if (path.size() <= FTarget.size() || !EqualIgnoringAsciiCase(std::wstring_view(path).substr(0, FTarget.size()), FTarget))
        throw Win32Error(L"The file " + path + L" is outside the folder " + FTarget, ERROR_INVALID_PARAMETER);
    return path.substr(FTarget.size());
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

void TRollbackJournal::ReplacingFile(const std::wstring& path, std::uint32_t attributes)
{
    Append({TRollbackKind::Replacing, Relative(path), L"", attributes});
}

void TRollbackJournal::CreatingFoldersFor(const std::wstring& path)
{
    std::vector<std::wstring> missing;
    for (std::wstring folder = FolderPartOf(path); folder.size() > FTarget.size() && !Exists(folder);) {
        folder.pop_back();
        missing.push_back(folder);
        folder = FolderPartOf(folder);
    }
    for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder)
        Append({TRollbackKind::CreatedFolder, Relative(*folder)});
}

void TRollbackJournal::KeepPreviousVersion(const std::wstring& path, std::uint32_t attributes)
{
    const std::wstring name = std::to_wstring(++FNextKept);
    Append({TRollbackKind::Kept, Relative(AsSpelledOnDisk(path)), name, attributes});
    if (!MoveFileExW(path.c_str(), (FTarget + kKeptFolder + name).c_str(), MOVEFILE_WRITE_THROUGH))
        ThrowLastError(L"Cannot move the file " + path);
}

void TRollbackJournal::MovingAside(const std::wstring& path, std::uint32_t attributes)
{
    Append({TRollbackKind::Aside, Relative(AsSpelledOnDisk(path)), L"", attributes});
}

void TRollbackJournal::Commit()
{
    CloseHandle(FFile);
    FFile = nullptr;
    DiscardRollbackJournal(FTarget);
}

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
    const std::vector<TRollbackRecord> records = ReadRecords(target);
    bool undone = true;
    for (const TUndoStep& step : UndoSteps(records, kKeptFolder)) {
        if (Undo(target, step)) continue;
        LogAddError(L"Cannot undo the change of " + target + step.path + L" (" + std::to_wstring(GetLastError()) + L")");
        undone = false;
    }
    RemoveLeftovers(target, records);
    if (undone) RemoveJournalFiles(target);
    return undone;
}

void DiscardRollbackJournal(const std::wstring& targetFolder)
{
    const std::wstring target = FolderWithDelimiter(targetFolder);
    RemoveLeftovers(target, ReadRecords(target));
    RemoveJournalFiles(target);
}
