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
#include "engine/HeldPackage.h"
#include "engine/InstallPaths.h"
#include "engine/NorvikIni.h"
#include "engine/PendingParts.h"
#include "engine/RollbackJournal.h"
#include "log/InstallLog.h"
#include "setupdat/PackageDigest.h"
#include "setupdat/PackagePassword.h"
#include "setupdat/SetupDat.h"
#include "setupdat/SystemOemCodePage.h"
#include "ui/MessageDlg.h"
#include "wizard/FInstall.h"
#include "wizard/MessageText.h"

#include <windows.h>

#include <algorithm>
#include <functional>
#include <memory>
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
    // A file placed after its entry fails while the run is at a later entry.
    form.FNameExtract = target;
    if (++form.ErrorCreate <= 3) {
        Sleep(50);
        return true;
    }
    StopRequested = !ShowQuestion(txtInstallFileFailedPrefix + target + txtInstallFileFailedSuffix,
                                  txtFileQuestionHeading);
    return !StopRequested;
}

// Enough parts for the worker's flushes to keep pace with the unpacking.
constexpr std::size_t kMostPendingParts = 64;

struct TPackageRun {
    TFInstall& form;
    TCopyView& view;
    TArchiveReader& reader;
    const TZipFileCFG& package;
    std::wstring baseFolder;  // for naming refused entries
    std::wstring extractingText;
    TKnownFolders& folders;
    TPendingParts pending;

    TCreateFailure CreateFailure()
    {
        return [this](const std::wstring& failed) { return RetryCreate(form, failed); };
    }
};

// What the journal was told of a taken entry before its package began.
struct TEntryPlan {
    DWORD previous = INVALID_FILE_ATTRIBUTES;  // of the file it replaces
    TKeptVersion kept;
};

// The only-changed mode decides from the central directory alone (size and
// day against the target's), so an entry it leaves alone is never read.
bool IsLeftAlone(const TFInstall& form, const TArchiveEntry& entry, const std::wstring& target)
{
    return form.InstalovatJenRozdilneSoubory && !entry.IsFolder() && IsUnchangedTarget(target, entry);
}

// The entries of a package that the copy takes, each with its target; decided
// before the first entry is read. An entry that would be written outside the
// folder or into the installer's own folders has no target and is refused
// when its turn comes.
struct TTakenEntry {
    bool taken = true;
    std::optional<std::wstring> target;
    std::string refusal;
};

std::vector<TTakenEntry> TakenEntries(const TPackageRun& run, const std::vector<TArchiveEntry>& entries)
{
    std::vector<TTakenEntry> taken;
    for (const TArchiveEntry& entry : entries) {
        TTakenEntry& decided = taken.emplace_back();
        TEntryTarget target = EntryTarget(run.form.AdrInstall, run.package.DirInstall, entry.name);
        decided.target = std::move(target.path);
        decided.refusal = std::move(target.refusal);
        decided.taken = !decided.target || !IsLeftAlone(run.form, entry, *decided.target);
    }
    return taken;
}

// The file entries the copy reads, so that their keys are derived ahead.
std::vector<std::uint64_t> FilesToExtract(const std::vector<TArchiveEntry>& entries, const std::vector<TTakenEntry>& taken)
{
    std::vector<std::uint64_t> files;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (taken[i].taken && taken[i].target && !entries[i].IsFolder()) files.push_back(entries[i].index);
    return files;
}

// The changes of a package's entries go into the journal in one write before
// the first of them.
std::vector<TEntryPlan> AnnouncePackage(const std::vector<TArchiveEntry>& entries, const std::vector<TTakenEntry>& taken)
{
    std::vector<TEntryPlan> plans(entries.size());
    ActiveJournal->BeginBatch();
    try {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!taken[i].taken || !taken[i].target) continue;
            const std::wstring& target = *taken[i].target;
            ActiveJournal->CreatingFoldersFor(target);
            if (entries[i].IsFolder()) continue;
            TEntryPlan& plan = plans[i];
            plan.previous = GetFileAttributesW(target.c_str());
            if (plan.previous != INVALID_FILE_ATTRIBUTES)
                plan.kept = ActiveJournal->ReplacingFile(target, plan.previous);
            else
                ActiveJournal->CreatingFile(target);
        }
    } catch (...) {
        ActiveJournal->EndBatch();
        throw;
    }
    ActiveJournal->EndBatch();
    return plans;
}

void ExtractTaken(TPackageRun& run, const TArchiveEntry& entry, const std::wstring& displayName, const TEntryPlan* plan)
{
    const std::wstring& target = run.form.FNameExtract;
    // A second entry for the same file waits until the first is in place.
    const std::size_t left = run.pending.Holds(target) ? 0 : kMostPendingParts - 1;
    if (run.pending.PlaceUntil(left, run.CreateFailure()) != TPlaceResult::Written) return;
    const DWORD previous = plan ? plan->previous : GetFileAttributesW(target.c_str());
    const bool exists = previous != INVALID_FILE_ATTRIBUTES;
    std::unique_ptr<TKeptAttributes> attributes;
    if (!entry.IsFolder() && exists) {
        attributes = std::make_unique<TKeptAttributes>(target, previous);
        if (IsFileLocked(target)) MoveAside(target, previous);
    }
    if (StopRequested) return;
    onInstallExtractFile(run.view, displayName);
    const TExtractProgress progress = [&](std::uint64_t, std::uint64_t) {
        run.view.ProcessMessages();
        return !StopRequested;
    };
    if (entry.IsFolder()) {
        PlaceEntry(run.reader, entry, target, run.folders, progress, run.CreateFailure());
        return;
    }
    TKeepPrevious keepPrevious;
    if (plan && exists)
        keepPrevious = [plan](const std::wstring& replaced) {
            ActiveJournal->KeepPreviousVersion(replaced, plan->kept);
            return plan->kept.spelled;
        };
    run.pending.Write(run.reader, entry, target, run.folders, progress, run.CreateFailure(), std::move(attributes),
                      std::move(keepPrevious));
}

// `plans` is empty without a journal.
void ProcessEntry(TPackageRun& run, const TTakenEntry& taken, const std::vector<TEntryPlan>& plans, std::size_t index)
{
    const TArchiveEntry& entry = run.reader.Entries()[index];
    const std::optional<std::wstring>& target = taken.target;
    run.form.FNameExtract = target ? *target : FileInFolder(run.baseFolder, WithBackslashes(entry.name));
    run.form.ErrorCreate = 0;
    const std::wstring displayName = WithBackslashes(entry.name);
    run.view.ShowStatus(run.extractingText + L" ( " + displayName + L" )");
    if (!target) throw std::runtime_error(taken.refusal);
    if (!taken.taken) return;
    // The old file is not deleted first: it stays until the new one is complete and replaces it.
    ExtractTaken(run, entry, displayName, plans.empty() ? nullptr : &plans[index]);
}

// Where the user can put a package that was not found: where it was looked
// for, or, without a folder source, beside the program, which is looked at first.
std::wstring MissingPackagePath(const TZipFileCFG& package, const std::wstring& lookedAt)
{
    if (IsValidFolderPath(lookedAt)) return lookedAt;
    return SetupDat->Hooks().programFolder() + PackageArchiveName(package);
}

// Whether the held package is the one the maker described: a package of a
// signed description, or one whose hash the description states, is hashed
// and refused when the hash differs. The user is told, the log has both hashes.
bool IsMakersPackage(const TZipFileCFG& package, const std::wstring& packagePath, THeldPackage& held,
                     const std::function<bool()>& keepGoing)
{
    if (!PackageNeedsDigest(package, SetupDat->Signed)) return true;
    const std::optional<std::string> actual = held.Sha256(keepGoing);
    if (!actual) return false;
    const std::optional<std::string> problem = PackageDigestProblem(package, SetupDat->Signed, *actual);
    if (!problem) return true;
    LogAddError(L"\"" + packagePath + L"\": " + WideFromUtf8(*problem));
    ReportCopyFailure(WithArgument(Text(msgPackageNotFromMaker), packagePath));
    return false;
}

void LogExtractError(const std::wstring& packagePath, const std::wstring& message)
{
    LogAddError(Text(msgExtractFileError) + packagePath + L"\". " + message);
}

// What a box says of a package that fails to unpack.
std::wstring ExtractErrorText(const std::wstring& packagePath, const std::wstring& message)
{
    return Text(msgExtractFileError) + packagePath + L"\".\r(" + message + L")";
}

// A step of a package's copy, offered again while it fails until it succeeds
// or the user stops; false when the copy is to stop.
bool OfferedUntilDone(const std::wstring& packagePath, const std::function<void()>& step)
{
    for (;;) {
        try {
            step();
            return !StopRequested;
        } catch (const std::exception& error) {
            const std::wstring message = ExceptionMessage(error);
            LogExtractError(packagePath, message);
            StopRequested = ShowErrorRetry(ExtractErrorText(packagePath, message));
            // Giving up on an entry that cannot be unpacked ends the copy as a failure, not as the user's stop.
            if (StopRequested) {
                RunFailed = true;
                return false;
            }
        }
    }
}

// The files unpacked before a stop or a failure take their places, as they
// would have before the next entry began; nobody is asked again, and what
// cannot be placed keeps its previous version.
void PlaceWrittenAfterStop(TPackageRun& run, const std::wstring& packagePath)
{
    try {
        run.pending.PlaceUntil(0, [](const std::wstring&) { return false; });
    } catch (const std::exception& error) {
        LogExtractError(packagePath, ExceptionMessage(error));
    }
}

// The entries in order; a failing entry is offered again until it succeeds or the user stops.
void ExtractPackage(TFInstall& form, TCopyView& view, const TZipFileCFG& package, const std::wstring& packagePath,
                    TKnownFolders& folders)
{
    const std::wstring extracting = WithArgument(Text(msgExtractingFile), package.FileName);
    view.ShowStatus(extracting);
    view.StartEntries(0);
    const auto keepGoing = [&] {
        view.ProcessMessages();
        return !StopRequested;
    };
    // Held until the last entry is unpacked.
    std::optional<THeldPackage> held;
    try {
        held.emplace(packagePath, keepGoing);
    } catch (const std::exception& error) {
        // A stop while another program still wrote the package is the user's stop.
        if (!StopRequested)
            ReportCopyFailure(ExtractErrorText(packagePath, ExceptionMessage(error)));
        return;
    }
    if (!IsMakersPackage(package, packagePath, *held, keepGoing)) return;
    std::optional<TArchiveReader> opened;
    try {
        opened.emplace(packagePath, PackagePasswordBytes(SetupDat->ZipPassword), SystemOemCodePage());
    } catch (const std::exception& error) {
        ReportCopyFailure(ExtractErrorText(packagePath, ExceptionMessage(error)));
        return;
    }
    TArchiveReader& reader = *opened;
    const std::vector<TArchiveEntry>& entries = reader.Entries();
    view.StartEntries(int(entries.size()));

    // Where a refused entry is said to be; a refused package folder is named as written.
    const std::wstring baseFolder =
        PackageFolder(form.AdrInstall, package.DirInstall).value_or(FileInFolder(form.AdrInstall, package.DirInstall));
    TPackageRun run{form, view, reader, package, baseFolder, extracting, folders};
    const std::vector<TTakenEntry> taken = TakenEntries(run, entries);
    reader.WillExtract(FilesToExtract(entries, taken));
    const std::vector<TEntryPlan> plans = ActiveJournal ? AnnouncePackage(entries, taken) : std::vector<TEntryPlan>{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!OfferedUntilDone(packagePath, [&] { ProcessEntry(run, taken[i], plans, i); })) break;
        view.EntryDone();
    }
    if (!StopRequested)
        OfferedUntilDone(packagePath, [&] { run.pending.PlaceUntil(0, run.CreateFailure()); });
    else
        PlaceWrittenAfterStop(run, packagePath);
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

    TKnownFolders folders;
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
        ExtractPackage(form, view, package, packagePath, folders);
        view.PackageDone();
    }

    view.ShowWaiting();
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
