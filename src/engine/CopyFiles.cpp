#include "engine/CopyFiles.h"

#include "base/FolderPath.h"
#include "base/ProcessState.h"
#include "base/TextConvert.h"
#include "base/UnicodeConvert.h"
#include "base/text/Messages.h"
#include "engine/ArchivePath.h"
#include "engine/ArchiveReader.h"
#include "engine/CopyView.h"
#include "engine/EntryFiles.h"
#include "engine/InstallPaths.h"
#include "engine/NorvikIni.h"
#include "engine/RollbackJournal.h"
#include "log/InstallLog.h"
#include "setupdat/PackagePassword.h"
#include "setupdat/SetupDat.h"
#include "ui/MessageDlg.h"
#include "wizard/FInstall.h"
#include "wizard/MessageText.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {
// The language packs that an installation takes; the codes are compared exactly.
const std::vector<std::wstring> kInstalledLanguages = {L"EN", L"GR", L"SK", L"PL", L"ES", L"RU", L"RO"};

std::wstring WithBackslashes(std::wstring name)
{
    std::replace(name.begin(), name.end(), L'/', L'\\');
    return name;
}

void onInstallExtractFile(TCopyView& view, const std::wstring& fileName)
{
    LogProcedure log(L"onInstallExtractFile");
    LogAdd(Text(msgExtractArchive) + fileName);
    view.ProcessMessages();
}

// A target that another program holds is renamed to its name with "_" so that
// the new file can take its place; an older renamed copy goes first.
void MoveAside(const std::wstring& target, DWORD attributes)
{
    const std::wstring aside = target + L"_";
    bool wayClear = false;
    while (!StopRequested && !wayClear) {
        if (GetFileAttributesW(aside.c_str()) == INVALID_FILE_ATTRIBUTES) {
            wayClear = true;
            continue;
        }
        // A read-only copy would refuse the deletion.
        SetFileAttributesW(aside.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (DeleteFileW(aside.c_str())) {
            Sleep(50);
            wayClear = true;
        } else {
            StopRequested = !ShowQuestion(txtDeleteFileFailedPrefix + aside + txtDeleteFileFailedSuffix,
                                          txtFileQuestionHeading);
        }
    }
    if (StopRequested || !wayClear) return;
    if (ActiveJournal) ActiveJournal->MovingAside(target, attributes);
    if (!MoveFileW(target.c_str(), aside.c_str()))
        StopRequested = ShowQuestion(txtRenameFileFailedPrefix + target + txtRenameFileFailedSuffix,
                                     txtFileQuestionHeading);
}

// Three quiet tries 50 ms apart, for a client that is just ending; then the
// user decides, and giving up stops the installation.
bool RetryCreate(TFInstall& form, const std::wstring& target)
{
    if (++form.ErrorCreate <= 3) {
        Sleep(50);
        return true;
    }
    StopRequested = !ShowQuestion(txtInstallFileFailedPrefix + target + txtInstallFileFailedSuffix,
                                  txtFileQuestionHeading);
    return !StopRequested;
}

struct TPackageRun {
    TFInstall& form;
    TCopyView& view;
    TArchiveReader& reader;
    std::wstring baseFolder;
    std::wstring extractingText;
};

void ExtractTaken(TPackageRun& run, const TArchiveEntry& entry, const std::wstring& displayName)
{
    const std::wstring& target = run.form.FNameExtract;
    const DWORD previous = GetFileAttributesW(target.c_str());
    const bool exists = previous != INVALID_FILE_ATTRIBUTES;
    if (ActiveJournal) {
        ActiveJournal->CreatingFoldersFor(target);
        if (!entry.IsFolder()) {
            if (exists)
                ActiveJournal->ReplacingFile(target, previous);
            else
                ActiveJournal->CreatingFile(target);
        }
    }
    std::optional<TKeptAttributes> attributes;
    if (!entry.IsFolder() && exists) {
        attributes.emplace(target);
        if (IsFileLocked(target)) MoveAside(target, previous);
    }
    if (StopRequested) return;
    onInstallExtractFile(run.view, displayName);
    const TExtractProgress progress = [&](std::uint64_t, std::uint64_t) {
        run.view.ProcessMessages();
        return !StopRequested;
    };
    TKeepPrevious keepPrevious;
    if (ActiveJournal)
        keepPrevious = [previous](const std::wstring& replaced) { ActiveJournal->KeepPreviousVersion(replaced, previous); };
    PlaceEntry(run.reader, entry, target, progress,
               [&](const std::wstring& failed) { return RetryCreate(run.form, failed); }, keepPrevious);
}

// The only-changed mode decides from the central directory alone (size and
// day against the target's), so an entry it leaves alone is never read.
bool IsLeftAlone(const TFInstall& form, const TArchiveEntry& entry, const std::wstring& target)
{
    return form.InstalovatJenRozdilneSoubory && !entry.IsFolder() && IsUnchangedTarget(target, entry);
}

// The file entries that the package's loop is going to extract, so that their
// keys are derived ahead; the loop still decides each as it reaches it.
std::vector<std::uint64_t> FilesToExtract(const TPackageRun& run, const std::vector<TArchiveEntry>& entries)
{
    std::vector<std::uint64_t> files;
    for (const TArchiveEntry& entry : entries) {
        const std::optional<std::wstring> target = JoinArchivePath(run.baseFolder, entry.name);
        if (target && !entry.IsFolder() && !IsLeftAlone(run.form, entry, *target)) files.push_back(entry.index);
    }
    return files;
}

void ProcessEntry(TPackageRun& run, const TArchiveEntry& entry)
{
    const std::optional<std::wstring> target = JoinArchivePath(run.baseFolder, entry.name);
    run.form.FNameExtract = target ? *target : run.baseFolder + WithBackslashes(entry.name);
    run.form.ErrorCreate = 0;
    const std::wstring displayName = WithBackslashes(entry.name);
    run.view.ShowStatus(run.extractingText + L" ( " + displayName + L" )");
    if (!target)
        throw std::runtime_error("The entry " + Utf8FromWide(entry.name) + " would be written outside the folder " +
                                 Utf8FromWide(run.baseFolder));
    if (IsLeftAlone(run.form, entry, *target)) return;
    // The old file is not deleted first: it stays until the new one is complete and replaces it.
    ExtractTaken(run, entry, displayName);
}

// Where the user can put a package that was not found: where it was looked
// for, or, without a folder source, beside the program, which is looked at first.
std::wstring MissingPackagePath(const TZipFileCFG& package, const std::wstring& lookedAt)
{
    if (IsValidFolderPath(lookedAt)) return lookedAt;
    return SetupDat->Hooks().programFolder() + PackageArchiveName(package);
}

// The entries in order; a failing entry is offered again until it succeeds or the user stops.
void ExtractPackage(TFInstall& form, TCopyView& view, const TZipFileCFG& package, const std::wstring& packagePath)
{
    const std::wstring extracting = WithArgument(Text(msgExtractingFile), package.FileName);
    view.ShowStatus(extracting);
    view.StartEntries(0);
    std::optional<TArchiveReader> opened;
    try {
        opened.emplace(packagePath, PackagePasswordBytes(SetupDat->ZipPassword));
    } catch (const std::exception& error) {
        ReportCopyFailure(Text(msgExtractFileError) + packagePath + L"\".\r(" + ExceptionMessage(error) + L")");
        return;
    }
    TArchiveReader& reader = *opened;
    const std::vector<TArchiveEntry>& entries = reader.Entries();
    view.StartEntries(int(entries.size()));

    std::wstring baseFolder = FolderWithDelimiter(form.AdrInstall) + package.DirInstall;
    TPackageRun run{form, view, reader, baseFolder, extracting};
    reader.WillExtract(FilesToExtract(run, entries));
    for (std::size_t i = 0; i < entries.size() && !StopRequested;) {
        try {
            ProcessEntry(run, entries[i]);
        } catch (const std::exception& error) {
            const std::wstring message = ExceptionMessage(error);
            LogAddError(Text(msgExtractFileError) + packagePath + L"\". " + message);
            StopRequested = ShowErrorRetry(Text(msgExtractFileError) + packagePath + L"\".\r(" + message + L")");
            // Giving up on an entry that cannot be unpacked ends the copy as a failure, not as the user's stop.
            if (StopRequested) RunFailed = true;
            continue;
        }
        if (StopRequested) break;
        ++i;
        view.EntryDone();
    }
}
}

bool CopyFiles(TFInstall& form, TCopyView& view)
{
    LogProcedure log(L"CopyFiles");
    const std::vector<TZipFileCFG> noPackages;
    const std::vector<TZipFileCFG>& packages = SetupDat ? SetupDat->ZipFiles : noPackages;
    view.StartPackages(int(std::count_if(packages.begin(), packages.end(), [&](const TZipFileCFG& package) {
        return form.SetOfInstallTypeFiles.Contains(package.TypeInstall);
    })));

    for (const TZipFileCFG& package : packages) {
        if (StopRequested) break;
        if (!IsPackageSelected(package, form.SetOfInstallTypeFiles, form.InstallType(), kInstalledLanguages))
            continue;
        view.ShowStatus(WithArgument(Text(msgDownloadingFile), package.FileName));
        std::wstring packagePath;
        if (!SetupDat->StahniSoubor(PackageArchiveName(package), packagePath, view.StartFetch(), true, false)) {
            // A failed download was reported by the download; a file missing from a folder source was not.
            if (!StopRequested)
                ReportCopyFailure(WithArgument(Text(msgPackageNotFound), MissingPackagePath(package, packagePath)));
            break;
        }
        if (StopRequested) break;
        ExtractPackage(form, view, package, packagePath);
        view.PackageDone();
    }

    if (StopRequested) return false;
    const std::wstring configuration = FileInFolder(form.AdrInstall, L"Norvik.INI");
    if (ActiveJournal && GetFileAttributesW(configuration.c_str()) == INVALID_FILE_ATTRIBUTES)
        ActiveJournal->CreatingFile(configuration);
    CreateNorvikINI(form.AdrInstall);
    return true;
}

void ReportCopyFailure(const std::wstring& message)
{
    ShowError(message);
    RunFailed = true;
    StopRequested = true;
}

bool CopyFiles(TFInstall& form)
{
    TFormCopyView view(form);
    return CopyFiles(form, view);
}
