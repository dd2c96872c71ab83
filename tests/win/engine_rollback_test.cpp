// The promise behind the backup and the rollback journal: whatever point a copy
// breaks off at (the user stops it, an entry cannot be written, a package cannot
// be downloaded, opened or found, the drive fills up, the process is killed),
// with or without a backup, the recovery gives back the folder as it was: every
// file byte for byte with its read-only mark, none of the run's files, no part
// file. Random installations and fault points, each from a seed the failure names.
#include "base/ProcessState.h"
#include "base/UnicodeConvert.h"
#include "base/Win32Error.h"
#include "base/text/Messages.h"
#include "engine/ArchiveReader.h"
#include "engine/BackupPreviousNorvik.h"
#include "engine/CopyFiles.h"
#include "engine/CopyView.h"
#include "engine/EntryFiles.h"
#include "engine/InstallRun.h"
#include "engine/RecoveryPrevNorvik.h"
#include "engine/RollbackJournal.h"
#include "log/InstallLog.h"
#include "setupdat/ScratchFolder.h"
#include "setupdat/SetupDat.h"
#include "setupdat/SystemOemCodePage.h"
#include "support/BuiltPrograms.h"
#include "support/HeldFile.h"
#include "support/ModalProbe.h"
#include "support/TestDrives.h"
#include "support/TestFiles.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "wizard/FInstall.h"
#include "wizard/FolderCreation.h"
#include "wizard/MessageText.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <vector>

namespace {
namespace fs = std::filesystem;

// What the recovery must give back of one file.
struct TSavedFile {
    std::string bytes;
    bool readOnly = false;
    bool operator==(const TSavedFile&) const = default;
};
using TInstallation = std::map<std::wstring, TSavedFile>;

void PrintTo(const TSavedFile& file, std::ostream* out)
{
    *out << file.bytes.size() << " bytes" << (file.readOnly ? ", read-only" : "");
}

// Every file and folder of the installation by its path below the folder; the
// backup archives and the journal of a run are not part of it.
TInstallation InstallationIn(const std::wstring& folder)
{
    TInstallation files;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(folder))) {
        const fs::path relative = entry.path().lexically_relative(fs::path(folder));
        const std::wstring top = relative.begin()->wstring();
        if (top == L"Backup" || top == L"NorvikInstall.rollback") continue;
        const DWORD attributes = GetFileAttributesW(entry.path().c_str());
        files[relative.wstring()] = {entry.is_directory() ? "(folder)" : ReadFile(entry.path().wstring()),
                                     (attributes & FILE_ATTRIBUTE_READONLY) != 0};
    }
    return files;
}

// The day the fixture packages were packed on, at noon local time.
void SetPackingDay(const fs::path& file)
{
    SYSTEMTIME noon{2021, 3, 0, 4, 12, 0, 0, 0};
    FILETIME local{}, utc{};
    SystemTimeToFileTime(&noon, &local);
    LocalFileTimeToFileTime(&local, &utc);
    HANDLE handle = CreateFileW(file.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    SetFileTime(handle, nullptr, nullptr, &utc);
    CloseHandle(handle);
}

// An earlier installation: the files the packages also bring (Norvik.exe, System\Tisk.dll,
// Help\cs\Uvod.htm, Big.bin, en.txt, and the same in Data\ and System\Tisk\, outside the
// places the backup saves) and files of its own, of random sizes, some read-only.
// Some of the packaged ones have the size of the new file and its day, as a build of the
// same day would: only their bytes tell them apart.
void MakeInstallation(const std::wstring& folder, std::mt19937& random)
{
    const wchar_t* names[] = {L"Norvik.exe",          L"System\\Tisk.dll",     L"Help\\cs\\Uvod.htm",
                              L"Big.bin",             L"en.txt",               L"pradel.txt",
                              L"Norvik.INI",          L"System\\Sestavy.ini",  L"Help\\en\\a.htm",
                              L"Zemmet\\www\\index.html", L"Data\\en.txt",        L"Data\\System\\Tisk.dll",
                              L"System\\Tisk\\en.txt",  L"Data\\Vlastni.dat"};
    for (const wchar_t* name : names) {
        if (random() % 4 == 0) continue;
        const fs::path path = fs::path(folder) / name;
        const fs::path packaged = fs::path(PackageFixtureFolder() + L"tree\\" + name);
        const bool sameSizeAndDay = fs::exists(packaged) && random() % 2 == 0;
        fs::create_directories(path.parent_path());
        std::string bytes(sameSizeAndDay ? std::size_t(fs::file_size(packaged)) : random() % 40000, '\0');
        for (char& c : bytes) c = char(random());
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        if (sameSizeAndDay) SetPackingDay(path);
        if (random() % 3 == 0) SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
    }
}

// The copy page, counting the times the window is let to handle its messages and
// bringing about a fault (the user's Stop, a full drive) at one of them when asked to.
class TFaultingCopyView : public TFormCopyView {
public:
    using TFormCopyView::TFormCopyView;
    void ProcessMessages() override
    {
        if (++rounds == faultAtRound) fault();
        TFormCopyView::ProcessMessages();
    }
    int rounds = 0;
    int faultAtRound = -1;
    std::function<void()> fault;
};

enum class TFault { Stop, FailingEntry, MissingDownload, DamagedPackage, MissingFromFolder };

// Web requests go to a loopback port that nobody serves, so that a download fails at once and
// nothing leaves the machine.
constexpr char kNoProxy[] = "http://127.0.0.1:9";

class RollbackWithPackages : public ::testing::Test {
protected:
    void SetUp() override
    {
        _putenv_s("http_proxy", kNoProxy);
        _putenv_s("HTTP_PROXY", kNoProxy);
        ASSERT_FALSE(PackageFixtureFolder().empty()) << "NORVIK_PACKAGE_FIXTURES names the folder of make_package_fixtures.py";
        SetLanguageIndex(langCzech);
        SetupDat = &setupDat;
        InstallLog = &log;
        setupDat.LocalPath = PackageFixtureFolder();
        setupDat.ZipPassword = L"Norvik-Package-7";
    }
    void TearDown() override
    {
        _putenv_s("http_proxy", "");
        _putenv_s("HTTP_PROXY", "");
        ActiveJournal = nullptr;
        SetupDat = nullptr;
        InstallLog = nullptr;
        StopRequested = false;
        RunFailed = false;
    }

    // A wizard ready to install the packages into the folder.
    std::unique_ptr<TFInstall> Wizard(const std::wstring& folder)
    {
        auto form = std::make_unique<TFInstall>(TWizardHooks{}, std::vector<std::wstring>{});
        form->AdrInstall = folder;
        form->SetInstallType(tiPradel);
        form->SetOfInstallTypeFiles = {tiFenna, tiFennaUpdate, tiPradel};
        return form;
    }

    // How often the copy of these packages lets the window handle its messages when nothing breaks it off.
    int RoundsOfAWholeCopy(const std::wstring& folder)
    {
        auto form = Wizard(folder);
        TFaultingCopyView view(*form);
        StopRequested = false;
        EXPECT_TRUE(CopyFiles(*form, view));
        return view.rounds;
    }

    // The run itself, as the wizard or the command-line update starts it, without a backup (-b).
    TRunOutcome RunWithoutBackup(TFInstall& form, bool updateRun, const std::vector<int>& answers)
    {
        // The folder text is checked on every change, which sets the update flags: they come after it.
        form.Controls().Get<TEdit>(L"edDir").SetText(form.AdrInstall);
        form.UpdateVerion = true;
        form.UpdateNVPR = updateRun;
        form.VypnoutBackup = true;
        TRunOutcome outcome = TRunOutcome::Completed;
        boxes = AnswerEachModal(answers, [&] { outcome = RunInstall(form); });
        return outcome;
    }

    TSetupDat setupDat;
    TInstallLog log;
    // The texts of the boxes the run showed.
    std::vector<std::wstring> boxes;
};

const std::wstring kRestoreQuestion = L" Instalace byla přerušena. \n\r Obnovit puvodní verzi ze zálohy ? ";

std::wstring RecoveryResult(TFInstall& form)
{
    return form.Controls().Get<TLabel>(L"lblResultRecov").Caption();
}

void MakeWritable(const std::wstring& folder, const TInstallation& files)
{
    for (const auto& [path, file] : files)
        if (file.readOnly) SetFileAttributesW((fs::path(folder) / path).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// How the run that broke off is undone: by the restore question in the same
// run, or at the next start over the folder, after the process was killed
// (nothing of the run is cleaned up then: only its journal is left).
enum class TRecovery { SameRun, NextStart };

TEST_F(RollbackWithPackages, RecoveryGivesBackTheFolderWhereverTheCopyBreaksOff)
{
    const std::vector<TZipFileCFG> packages = {{L"base-aes256.zip", tiFenna},  {L"big.zip", tiFenna},
                                               {L"pradel.zip", tiPradel},       {L"lang-en.zip", tiFenna},
                                               {L"base-plain.zip", tiFenna, L"Data"}, {L"lang-en.zip", tiFenna, L"System\\Tisk"}};
    const TFault faults[] = {TFault::Stop, TFault::FailingEntry, TFault::MissingDownload, TFault::DamagedPackage,
                             TFault::MissingFromFolder};

    for (unsigned seed = 1; seed <= 30; ++seed) {
        const TFault fault = faults[seed % 5];
        const TRecovery recovery = seed % 2 ? TRecovery::SameRun : TRecovery::NextStart;
        SCOPED_TRACE("seed " + std::to_string(seed) + (recovery == TRecovery::SameRun ? ", same run" : ", next start"));
        std::mt19937 random(seed);
        TScratchFolder scratch{"norvik-rollback-"};
        const std::wstring folder = scratch.Folder() + L"Norvik";
        MakeInstallation(folder, random);
        const TInstallation before = InstallationIn(folder);

        std::vector<TZipFileCFG> list = packages;
        std::shuffle(list.begin(), list.end(), random);
        setupDat.ZipFiles = list;
        setupDat.InstallServer = scratch.SubFolder(L"server");
        int stopAtRound = -1;
        std::vector<int> answers;
        if (fault == TFault::Stop) {
            const int rounds = RoundsOfAWholeCopy(scratch.Folder() + L"Calibration");
            stopAtRound = 1 + int(random() % unsigned(rounds));
        } else {
            // The bad package at a random place of the list; its box is answered with the stop.
            const auto at = setupDat.ZipFiles.begin() + std::ptrdiff_t(random() % (list.size() + 1));
            switch (fault) {
            case TFault::FailingEntry: setupDat.ZipFiles.insert(at, {L"hostile-parent.zip", tiFenna}); break;
            case TFault::DamagedPackage: setupDat.ZipFiles.insert(at, {L"broken.zip", tiFenna}); break;
            case TFault::MissingFromFolder: setupDat.ZipFiles.insert(at, {L"missing.zip", tiFenna}); break;
            default:
                setupDat.ZipFiles.insert(at, {L"missing.zip", tiFenna});
                setupDat.InstallServer = L"http://dl.norvik.lan/packages/";
            }
            answers = {mrOk};
        }

        auto form = Wizard(folder);
        StopRequested = false;
        auto journal = std::make_unique<TRollbackJournal>(folder);
        ActiveJournal = journal.get();
        ASSERT_TRUE(BackUpPreviousNorvik(*form));
        ASSERT_FALSE(form->BackupNorvik.empty());
        journal->BackupCompleted(form->BackupNorvik);

        TFaultingCopyView view(*form);
        view.faultAtRound = stopAtRound;
        view.fault = [] { StopRequested = true; };
        bool copied = true;
        AnswerEachModal(answers, [&] { copied = CopyFiles(*form, view); });
        EXPECT_FALSE(copied) << "the copy was to break off";
        ActiveJournal = nullptr;
        journal.reset();

        if (recovery == TRecovery::SameRun) {
            EXPECT_TRUE(UndoJournalledRun(folder));
            EXPECT_TRUE(RecoveryPrevNorvik(*form));
        } else {
            form.reset();
            auto nextStart = Wizard(folder);
            bool mayGoOn = false;
            const std::vector<std::wstring> boxes =
                AnswerEachModal({mrOk}, [&] { mayGoOn = OfferInterruptedRunRecovery(*nextStart); });
            EXPECT_TRUE(mayGoOn);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0], L" Předchozí instalace do této složky nebyla dokončena. \n\r Obnovit původní verzi ? ");
        }
        EXPECT_FALSE(HasRollbackJournal(folder));
        EXPECT_FALSE(fs::exists(fs::path(folder) / L"NorvikInstall.rollback"));
        const TInstallation after = InstallationIn(folder);
        EXPECT_EQ(after, before);
        for (const auto& [path, file] : after)
            if (file.readOnly) SetFileAttributesW((fs::path(folder) / path).c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

// Without a backup (-b) the journal alone gives the earlier installation back,
// whatever failure breaks the run off: the command-line update without asking,
// as it asks nothing else, the wizard on Yes to its restore question.
TEST_F(RollbackWithPackages, AFailedRunWithoutABackupIsGivenBackByItsJournal)
{
    const std::vector<TZipFileCFG> packages = {{L"base-aes256.zip", tiFenna}, {L"pradel.zip", tiPradel},
                                               {L"lang-en.zip", tiFenna}, {L"base-plain.zip", tiFenna, L"Data"},
                                               {L"lang-en.zip", tiFenna, L"System\\Tisk"}};
    struct TFailure {
        const char* name;
        TZipFileCFG package;
        bool fromTheWeb;
    };
    const TFailure failures[] = {
        {"a package missing from the folder", {L"missing.zip", tiFenna}, false},
        {"a download that fails", {L"missing.zip", tiFenna}, true},
        {"a package that cannot be opened", {L"broken.zip", tiFenna}, false},
        {"a damaged entry", {L"damaged-aes-code.zip", tiFenna}, false},
        {"an entry that would leave the folder", {L"hostile-parent.zip", tiFenna}, false},
    };
    unsigned seed = 0;
    for (const TFailure& failure : failures)
        for (const bool updateRun : {true, false}) {
            ++seed;
            SCOPED_TRACE(std::string(failure.name) + (updateRun ? ", command-line update" : ", wizard") + ", seed " +
                         std::to_string(seed));
            std::mt19937 random(seed);
            TScratchFolder scratch{"norvik-rollback-"};
            const std::wstring folder = scratch.Folder() + L"Norvik";
            MakeInstallation(folder, random);
            const TInstallation before = InstallationIn(folder);
            std::vector<TZipFileCFG> list = packages;
            std::shuffle(list.begin(), list.end(), random);
            // After at least one package, so that the run has changed something.
            list.insert(list.begin() + std::ptrdiff_t(1 + random() % list.size()), failure.package);
            setupDat.ZipFiles = list;
            setupDat.InstallServer = failure.fromTheWeb ? L"http://dl.norvik.lan/packages/" : scratch.SubFolder(L"server");
            auto form = Wizard(folder);

            // The failure's box is answered with the stop, the wizard's question with Yes.
            const TRunOutcome outcome = RunWithoutBackup(*form, updateRun, updateRun ? std::vector<int>{mrOk}
                                                                                     : std::vector<int>{mrOk, mrOk});

            EXPECT_EQ(ExitCodeFor(outcome), kExitFailed);
            ASSERT_EQ(boxes.size(), updateRun ? 1u : 2u);
            if (!updateRun) {
                EXPECT_EQ(boxes[1], kRestoreQuestion);
            }
            EXPECT_EQ(form->ActivePage(), tsObnova);
            EXPECT_EQ(RecoveryResult(*form), Text(msgRestoreDone));
            EXPECT_FALSE(HasRollbackJournal(folder));
            EXPECT_FALSE(fs::exists(fs::path(folder) / L"Backup"));
            const TInstallation after = InstallationIn(folder);
            EXPECT_EQ(after, before);
            MakeWritable(folder, after);
        }
}

// A file held open so that its previous version cannot be put back: the
// restore in the same run says that it failed and keeps the journal, which
// the next start then undoes.
TEST_F(RollbackWithPackages, ASameRunRestoreWhoseUndoFailsSaysSoAndKeepsTheJournal)
{
    TScratchFolder scratch{"norvik-rollback-"};
    const std::wstring folder = scratch.Folder() + L"Norvik";
    WriteFile(folder + L"\\Norvik.exe", "previous client");
    // Outside the places the backup saves: only the journal gives it back.
    WriteFile(folder + L"\\Data\\en.txt", "previous English");
    const TInstallation before = InstallationIn(folder);
    setupDat.ZipFiles = {{L"base-plain.zip", tiFenna}, {L"lang-en.zip", tiFenna, L"Data"}, {L"broken.zip", tiFenna}};
    setupDat.InstallServer = scratch.SubFolder(L"server");
    for (const bool backedUp : {true, false}) {
        SCOPED_TRACE(backedUp ? "with a backup" : "without a backup");
        auto form = Wizard(folder);
        form->VypnoutBackup = !backedUp;
        StopRequested = RunFailed = false;
        {
            TRollbackJournal journal(folder);
            ActiveJournal = &journal;
            ASSERT_TRUE(BackUpPreviousNorvik(*form));
            ASSERT_EQ(form->BackupNorvik.empty(), !backedUp);
            if (backedUp) journal.BackupCompleted(form->BackupNorvik);
            AnswerEachModal({mrOk}, [&] { EXPECT_FALSE(CopyFiles(*form)); });
            ActiveJournal = nullptr;
        }
        ASSERT_EQ(ReadFile(folder + L"\\Data\\en.txt"), "English");
        {
            const THeldFile held(folder + L"\\Data\\en.txt", L"exclusive");
            ASSERT_TRUE(held.Held());
            EXPECT_FALSE(RestoreAfterBrokenOffRun(*form));
        }
        EXPECT_EQ(RecoveryResult(*form), Text(msgRestoreFailed));
        EXPECT_TRUE(HasRollbackJournal(folder));

        auto nextStart = Wizard(folder);
        AnswerEachModal({mrOk}, [&] { EXPECT_TRUE(OfferInterruptedRunRecovery(*nextStart)); });
        EXPECT_FALSE(HasRollbackJournal(folder));
        EXPECT_EQ(InstallationIn(folder), before);
    }
}

// The previous version is in the journal when its replacement cannot take the
// name (the part file is held) and the user gives up: the target is missing
// until the journal goes, by its undo or because the user keeps what the run
// left; either way the previous version comes back and the part file goes.
TEST_F(RollbackWithPackages, APreviousVersionKeptForAReplacementThatFailsComesBackWhenTheJournalGoes)
{
    const struct {
        const char* name;
        std::function<void(const std::wstring&)> end;
    } endings[] = {
        {"undone", [](const std::wstring& folder) { EXPECT_TRUE(UndoJournalledRun(folder)); }},
        {"kept as the run left it", [](const std::wstring& folder) { DiscardRollbackJournal(folder); }},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        TScratchFolder scratch{"norvik-journal-"};
        const std::wstring folder = scratch.Folder() + L"Norvik";
        const std::wstring target = folder + L"\\en.txt";
        WriteFile(target, "previous English");
        SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY);
        TArchiveReader reader(PackageFixtureFolder() + L"lang-en.zip", "", SystemOemCodePage());
        const TArchiveEntry& entry = reader.Entries().at(0);
        {
            TRollbackJournal journal(folder);
            const TKeptVersion kept = journal.ReplacingFile(target, GetFileAttributesW(target.c_str()));
            std::optional<THeldFile> heldPart;
            int askedToRetry = 0;
            TKnownFolders folders;
            const TPlaceResult placed = PlaceEntry(
                reader, entry, target, folders, [](std::uint64_t, std::uint64_t) { return true; },
                [&](const std::wstring&) { return ++askedToRetry < 3; },
                [&](const std::wstring& replaced) {
                    journal.KeepPreviousVersion(replaced, kept);
                    heldPart.emplace(target + std::wstring(kPartSuffix), L"exclusive");
                    return kept.spelled;
                });
            ASSERT_TRUE(heldPart && heldPart->Held());
            EXPECT_EQ(placed, TPlaceResult::NotCreated);
            EXPECT_EQ(askedToRetry, 3);
            EXPECT_FALSE(fs::exists(fs::path(target)));
        }
        end(folder);
        EXPECT_FALSE(HasRollbackJournal(folder));
        EXPECT_EQ(ReadFile(target), "previous English");
        EXPECT_NE(GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
        SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        std::vector<std::wstring> left;
        for (const fs::directory_entry& item : fs::directory_iterator(folder)) left.push_back(item.path().filename());
        EXPECT_EQ(left, std::vector<std::wstring>{L"en.txt"}) << "the part file or the journal stayed";
    }
}

// The installer's run in a process of its own, to be killed by this one.
class TRunProcess {
public:
    TRunProcess(const std::wstring& folder, const std::vector<std::wstring>& packages)
    {
        // The package folder ends in a backslash, which would escape the closing quote.
        std::wstring commandLine = L"\"" + BuiltProgram(L"install_run_program.exe") + L"\" \"" +
                                   PackageFixtureFolder() + L"\\\" \"" + folder + L"\" Norvik-Package-7";
        for (const std::wstring& package : packages) commandLine += L" \"" + package + L"\"";
        STARTUPINFOW startup{sizeof startup};
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
            throw std::runtime_error("the run's program cannot be started");
        CloseHandle(process.hThread);
        FProcess = process.hProcess;
    }
    ~TRunProcess()
    {
        TerminateProcess(FProcess, kKilled);
        WaitForSingleObject(FProcess, INFINITE);
        CloseHandle(FProcess);
    }
    TRunProcess(const TRunProcess&) = delete;
    TRunProcess& operator=(const TRunProcess&) = delete;

    // The exit code: kKilled when the kill came before the run's end.
    DWORD Kill()
    {
        TerminateProcess(FProcess, kKilled);
        return Wait();
    }
    bool Running() const { return WaitForSingleObject(FProcess, 0) == WAIT_TIMEOUT; }
    DWORD Wait()
    {
        WaitForSingleObject(FProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(FProcess, &code);
        return code;
    }
    static constexpr DWORD kKilled = 0xDEAD;

private:
    HANDLE FProcess = nullptr;
};

// The run's journal folder, there from its start to its end.
bool HasJournalFolder(const std::wstring& folder)
{
    return GetFileAttributesW((folder + L"\\NorvikInstall.rollback").c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Waits for the run to start its journal; false when the process ended first.
bool WaitForTheJournal(const std::wstring& folder, const TRunProcess& run)
{
    while (!HasJournalFolder(folder)) {
        if (!run.Running()) return false;
        Sleep(1);
    }
    return true;
}

// Names of the unfinished archives libzip leaves when killed ("Backup….zip.XXXXXX").
std::vector<std::wstring> UnfinishedArchives(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    const fs::path backup = fs::path(folder) / L"Backup";
    if (!fs::exists(backup)) return names;
    for (const auto& entry : fs::directory_iterator(backup))
        if (entry.path().extension() != L".zip") names.push_back(entry.path().filename().wstring());
    return names;
}

TEST_F(RollbackWithPackages, ARunKilledAtAnyMomentIsGivenBackAtTheNextStart)
{
    const std::vector<std::wstring> packages = {L"base-aes256.zip", L"big.zip", L"pradel.zip", L"lang-en.zip",
                                                L"base-plain.zip|Data", L"lang-en.zip|System\\Tisk"};
    // A file big enough for the backup to take a good part of the run.
    const auto makeInstallation = [](const std::wstring& folder, std::mt19937& random) {
        MakeInstallation(folder, random);
        std::string archive(3 * 1024 * 1024, '\0');
        for (char& c : archive) c = char(random());
        WriteFile(folder + L"\\System\\Archiv.bin", archive);
    };

    // How long a run keeps its journal: the shortest of three, as the first
    // run of a process meets cold caches. The process's own ending after that
    // is not counted: a kill there meets a completed run.
    ULONGLONG runLength = ~0ull;
    for (unsigned calibrationSeed = 0; calibrationSeed < 3; ++calibrationSeed) {
        TScratchFolder calibration{"norvik-killed-"};
        const std::wstring folder = calibration.Folder() + L"Norvik";
        std::mt19937 calibrationRandom(calibrationSeed);
        makeInstallation(folder, calibrationRandom);
        TRunProcess run(folder, packages);
        ASSERT_TRUE(WaitForTheJournal(folder, run));
        const ULONGLONG started = GetTickCount64();
        while (run.Running() && HasJournalFolder(folder)) Sleep(1);
        runLength = std::min(runLength, GetTickCount64() - started);
        ASSERT_EQ(run.Wait(), 0u) << "an undisturbed run completes";
    }

    // What a whole run makes of the installation of a seed.
    const auto completedInstallation = [&](unsigned seed) {
        std::mt19937 random(seed);
        TScratchFolder whole{"norvik-killed-"};
        makeInstallation(whole.Folder() + L"Norvik", random);
        TRunProcess(whole.Folder() + L"Norvik", packages).Wait();
        return InstallationIn(whole.Folder() + L"Norvik");
    };

    // A kill that comes after the run's end is tried again sooner, on the
    // same installation: a run may be faster than the measure.
    int killedHalfWay = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        // The delay draws on a generator of its own: the installation depends on the seed alone.
        std::mt19937 delays(seed + 1000);
        DWORD delay = DWORD(delays() % (runLength + 1));
        std::optional<TScratchFolder> scratch;
        std::wstring folder;
        TInstallation before;
        bool killed = false;
        for (int attempt = 0; attempt < 3 && !killed; ++attempt, delay /= 2) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", killed " + std::to_string(delay) +
                         " ms into a run of " + std::to_string(runLength) + " ms");
            scratch.emplace("norvik-killed-");
            folder = scratch->Folder() + L"Norvik";
            std::mt19937 random(seed);
            makeInstallation(folder, random);
            before = InstallationIn(folder);
            TRunProcess run(folder, packages);
            ASSERT_TRUE(WaitForTheJournal(folder, run));
            Sleep(delay);
            const bool beforeItsEnd = run.Kill() == TRunProcess::kKilled;
            killed = beforeItsEnd && HasRollbackJournal(folder);
            // Killed while it made its journal, before its first record: nothing
            // changed; or while it cleared it: the run was complete.
            if (beforeItsEnd && !killed) {
                const TInstallation left = InstallationIn(folder);
                if (left != before) {
                    EXPECT_EQ(left, completedInstallation(seed));
                }
            }
        }
        if (!killed) continue;
        ++killedHalfWay;

        auto nextStart = Wizard(folder);
        bool mayGoOn = false;
        const std::vector<std::wstring> boxes =
            AnswerEachModal({mrOk}, [&] { mayGoOn = OfferInterruptedRunRecovery(*nextStart); });
        EXPECT_TRUE(mayGoOn);
        EXPECT_EQ(boxes.size(), 1u) << "the next start asks about the unfinished run";
        EXPECT_FALSE(HasRollbackJournal(folder));
        EXPECT_EQ(InstallationIn(folder), before);
        EXPECT_EQ(UnfinishedArchives(folder), std::vector<std::wstring>{});
        for (const auto& [path, file] : InstallationIn(folder))
            if (file.readOnly) SetFileAttributesW((fs::path(folder) / path).c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    EXPECT_GE(killedHalfWay, 10) << "most kills are to come before the run's end";
}

TEST_F(RollbackWithPackages, ACompletedCopyLeavesNoJournalAndADeclinedRestoreKeepsTheNewFiles)
{
    TScratchFolder scratch{"norvik-rollback-"};
    const std::wstring folder = scratch.Folder() + L"Norvik";
    WriteFile(folder + L"\\Data\\en.txt", "previous");
    setupDat.ZipFiles = {{L"lang-en.zip", tiFenna, L"Data"}, {L"broken.zip", tiFenna}};
    auto form = Wizard(folder);
    {
        TRollbackJournal journal(folder);
        ActiveJournal = &journal;
        TFaultingCopyView view(*form);
        AnswerEachModal({mrOk}, [&] { EXPECT_FALSE(CopyFiles(*form, view)); });
        ActiveJournal = nullptr;
    }
    ASSERT_TRUE(HasRollbackJournal(folder));
    const std::vector<std::wstring> boxes =
        AnswerEachModal({mrCancel}, [&] { EXPECT_TRUE(OfferInterruptedRunRecovery(*form)); });
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(HasRollbackJournal(folder));
    EXPECT_EQ(ReadFile(folder + L"\\Data\\en.txt"), "English") << "No keeps the folder as the run left it";
    EXPECT_FALSE(fs::exists(fs::path(folder) / L"NorvikInstall.rollback"));

    setupDat.ZipFiles = {{L"lang-en.zip", tiFenna, L"Data"}};
    StopRequested = RunFailed = false;
    {
        TRollbackJournal journal(folder);
        ActiveJournal = &journal;
        TFaultingCopyView view(*form);
        EXPECT_TRUE(CopyFiles(*form, view));
        ActiveJournal = nullptr;
        journal.Commit();
    }
    EXPECT_FALSE(fs::exists(fs::path(folder) / L"NorvikInstall.rollback"));
}

// A package packed from an installed folder as it is brings entries in the
// journal's folder (named as its first kept version) and in the backups'. The
// run refuses them as entries leaving the folder: neither the kept version nor
// the backup changes, and the undo gives back the previous Data\en.txt, which
// only the journal holds.
TEST_F(RollbackWithPackages, EntriesInTheInstallersOwnFoldersAreRefusedAndTheUndoGivesBackTheFolder)
{
    for (const wchar_t* hostile : {L"hostile-rollback.zip", L"hostile-backup.zip"}) {
        SCOPED_TRACE(Utf8FromWide(hostile));
        StopRequested = RunFailed = false;
        TScratchFolder scratch{"norvik-own-folders-"};
        const std::wstring folder = scratch.Folder() + L"Norvik";
        WriteFile(folder + L"\\Norvik.exe", "previous program");
        WriteFile(folder + L"\\Data\\en.txt", "previous English");
        SetFileAttributesW((folder + L"\\Data\\en.txt").c_str(), FILE_ATTRIBUTE_READONLY);
        const TInstallation before = InstallationIn(folder);
        setupDat.ZipFiles = {{L"lang-en.zip", tiFenna, L"Data"}, {hostile, tiFenna}};
        setupDat.InstallServer = scratch.SubFolder(L"server");

        auto form = Wizard(folder);
        auto journal = std::make_unique<TRollbackJournal>(folder);
        ActiveJournal = journal.get();
        ASSERT_TRUE(BackUpPreviousNorvik(*form));
        journal->BackupCompleted(form->BackupNorvik);
        const std::string backup = ReadFile(form->BackupNorvik);
        TFaultingCopyView view(*form);
        bool copied = true;
        const std::vector<std::wstring> boxes = AnswerEachModal({mrOk}, [&] { copied = CopyFiles(*form, view); });
        ActiveJournal = nullptr;
        journal.reset();

        EXPECT_FALSE(copied);
        EXPECT_TRUE(RunFailed) << "a refused entry fails the run, as a damaged one does";
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(L"would be written into the installer's own folder " + folder + L"\\"), std::wstring::npos)
            << Utf8FromWide(boxes[0]);
        EXPECT_EQ(ReadFile(folder + L"\\Data\\en.txt"), "English") << "the package before it was copied";
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(folder))) {
            if (entry.is_regular_file()) {
                EXPECT_NE(ReadFile(entry.path().wstring()), "escaped") << entry.path();
            }
        }
        EXPECT_EQ(ReadFile(form->BackupNorvik), backup);

        EXPECT_TRUE(UndoJournalledRun(folder));
        EXPECT_TRUE(RecoveryPrevNorvik(*form));
        EXPECT_EQ(InstallationIn(folder), before);
        std::vector<std::wstring> backups;
        for (const auto& entry : fs::directory_iterator(fs::path(folder) / L"Backup"))
            backups.push_back(entry.path().filename().wstring());
        EXPECT_EQ(backups, std::vector<std::wstring>{fs::path(form->BackupNorvik).filename().wstring()});
        SetFileAttributesW((folder + L"\\Data\\en.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

// More previous versions than one folder of kept files holds, some read-only,
// announced in one batch: the undo gives each back under its own name with its
// mark; a commit leaves the new files and nothing of the journal.
TEST(RollbackJournalFiles, ManyReplacedFilesComeBackOrGoWithTheJournal)
{
    constexpr int kFiles = 250;
    for (const bool commit : {false, true}) {
        TScratchFolder scratch{"norvik-journal-"};
        const std::wstring folder = scratch.Folder() + L"Norvik";
        const auto path = [&](int i) { return folder + L"\\F" + std::to_wstring(i) + L".txt"; };
        for (int i = 0; i < kFiles; ++i) {
            WriteFile(path(i), "previous " + std::to_string(i));
            if (i % 7 == 0) SetFileAttributesW(path(i).c_str(), FILE_ATTRIBUTE_READONLY);
        }
        {
            TRollbackJournal journal(folder);
            std::vector<TKeptVersion> kept;
            journal.BeginBatch();
            for (int i = 0; i < kFiles; ++i) kept.push_back(journal.ReplacingFile(path(i), GetFileAttributesW(path(i).c_str())));
            journal.EndBatch();
            for (int i = 0; i < kFiles; ++i) {
                SetFileAttributesW(path(i).c_str(), FILE_ATTRIBUTE_ARCHIVE);
                journal.KeepPreviousVersion(path(i), kept[i]);
                WriteFile(kept[i].spelled, "new " + std::to_string(i));
            }
            if (commit) journal.Commit();
        }
        if (!commit) {
            EXPECT_TRUE(UndoJournalledRun(folder));
        }
        for (int i = 0; i < kFiles; ++i) {
            EXPECT_EQ(ReadFile(path(i)), (commit ? "new " : "previous ") + std::to_string(i)) << i;
            const bool readOnly = (GetFileAttributesW(path(i).c_str()) & FILE_ATTRIBUTE_READONLY) != 0;
            EXPECT_EQ(readOnly, !commit && i % 7 == 0) << i;
            SetFileAttributesW(path(i).c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), kFiles) << commit;
    }
}

class RollbackWithPackagesOnTestDrives : public RollbackWithPackages {};

// The small drive is shared with the other tests: nothing of this one stays on it.
struct TRemovedAfterwards {
    std::wstring folder;
    ~TRemovedAfterwards()
    {
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(folder), ignored))
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        fs::remove_all(fs::path(folder), ignored);
    }
};

// The drive stays full through the recovery: it has to make do with the room the run took.
TEST_F(RollbackWithPackagesOnTestDrives, RecoveryGivesBackTheFolderWhenTheDriveFillsUpDuringTheCopy)
{
    const TSmallDrive drive = SmallDrive();
    if (drive.root.empty()) GTEST_SKIP() << drive.missingBecause;
    setupDat.ZipFiles = {{L"base-plain.zip", tiFenna}, {L"pradel.zip", tiPradel}, {L"lang-en.zip", tiFenna, L"Data"}};
    const int rounds = RoundsOfAWholeCopy(drive.root + L"Calibration");
    fs::remove_all(fs::path(drive.root + L"Calibration"));

    int brokenOff = 0;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        std::mt19937 random(seed);
        // The last time comes after the last entry, when only Norvik.INI is still to be written.
        const int fillAtRound = seed == 1 ? rounds : 1 + int(random() % unsigned(rounds));
        SCOPED_TRACE("seed " + std::to_string(seed) + ", full from round " + std::to_string(fillAtRound) + " of " +
                     std::to_string(rounds));
        const std::wstring folder = drive.root + L"Norvik";
        const TRemovedAfterwards removed{folder};
        MakeInstallation(folder, random);
        if (seed == 1) DeleteFileW((folder + L"\\Norvik.INI").c_str());
        const TInstallation before = InstallationIn(folder);

        auto form = Wizard(folder);
        StopRequested = RunFailed = false;
        auto journal = std::make_unique<TRollbackJournal>(folder);
        ActiveJournal = journal.get();
        ASSERT_TRUE(BackUpPreviousNorvik(*form));
        journal->BackupCompleted(form->BackupNorvik);
        std::unique_ptr<TFilledDrive> filled;
        TFaultingCopyView view(*form);
        view.faultAtRound = fillAtRound;
        view.fault = [&] { filled = std::make_unique<TFilledDrive>(drive.root); };
        bool copied = true;
        bool thrown = false;  // the run shows what the copy throws in a box of its own
        // Each box gives up: the error boxes with their Stop.
        const std::vector<std::wstring> copyBoxes = AnswerEachModal(std::vector<int>(10, mrOk), [&] {
            try {
                copied = CopyFiles(*form, view);
            } catch (const Win32Error& error) {
                EXPECT_EQ(error.Code(), unsigned(ERROR_DISK_FULL)) << Utf8FromWide(error.Message());
                copied = false;
                thrown = true;
            }
        });
        ActiveJournal = nullptr;
        if (copied) {
            // The drive filled up after the last byte the copy needed.
            EXPECT_TRUE(copyBoxes.empty());
            journal->Commit();
            continue;
        }
        ++brokenOff;
        EXPECT_TRUE(thrown || !copyBoxes.empty()) << "the user is told";
        journal.reset();

        AnswerEachModal({}, [&] {
            EXPECT_TRUE(UndoJournalledRun(folder));
            EXPECT_TRUE(RecoveryPrevNorvik(*form));
        });
        filled.reset();
        EXPECT_EQ(InstallationIn(folder), before);
    }
    EXPECT_GE(brokenOff, 4) << "most fault points are to come while the copy still needs room";
}

// Big.bin of big.zip does not fit on the drive beside the installation: the run
// without a backup runs out of room in the middle of the copy.
TEST_F(RollbackWithPackagesOnTestDrives, AFailedRunWithoutABackupIsGivenBackWhenTheDriveFillsUp)
{
    const TSmallDrive drive = SmallDrive();
    if (drive.root.empty()) GTEST_SKIP() << drive.missingBecause;
    setupDat.ZipFiles = {{L"base-plain.zip", tiFenna}, {L"lang-en.zip", tiFenna, L"Data"}, {L"big.zip", tiFenna},
                         {L"pradel.zip", tiPradel}};
    for (const bool updateRun : {true, false}) {
        SCOPED_TRACE(updateRun ? "command-line update" : "wizard");
        const std::wstring folder = drive.root + L"Norvik";
        const TRemovedAfterwards removed{folder};
        WriteFile(folder + L"\\Norvik.exe", std::string(100000, 'p'));
        WriteFile(folder + L"\\Big.bin", "previous big file");
        SetFileAttributesW((folder + L"\\Big.bin").c_str(), FILE_ATTRIBUTE_READONLY);
        WriteFile(folder + L"\\Data\\en.txt", "previous English");
        const TInstallation before = InstallationIn(folder);
        auto form = Wizard(folder);

        // Every box is answered with its first button: the error boxes' Stop, the question's Yes.
        const TRunOutcome outcome = RunWithoutBackup(*form, updateRun, std::vector<int>(5, mrOk));

        EXPECT_EQ(ExitCodeFor(outcome), kExitFailed);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back() == kRestoreQuestion, !updateRun);
        EXPECT_EQ(RecoveryResult(*form), Text(msgRestoreDone));
        EXPECT_FALSE(HasRollbackJournal(folder));
        EXPECT_EQ(InstallationIn(folder), before);
    }
}
}

namespace {
// An installation whose files the packages base-plain.zip and lang-en.zip (into Data) replace, and one they do not.
TInstallation MakeKnownInstallation(const std::wstring& folder)
{
    WriteFile(folder + L"\\Norvik.exe", "previous program");
    WriteFile(folder + L"\\System\\Tisk.dll", "library 1");
    SetFileAttributesW((folder + L"\\System\\Tisk.dll").c_str(), FILE_ATTRIBUTE_READONLY);
    WriteFile(folder + L"\\Help\\cs\\Uvod.htm", "<html>1</html>");
    WriteFile(folder + L"\\Data\\en.txt", "previous English");
    WriteFile(folder + L"\\Vlastni.dat", "the user's own");
    return InstallationIn(folder);
}

const std::wstring kJournalPath = L"\\NorvikInstall.rollback\\journal.txt";

std::string Journal(const std::wstring& folder) { return ReadFile(folder + kJournalPath); }

void RewriteJournal(const std::wstring& folder, const std::string& text)
{
    std::ofstream(fs::path(folder + kJournalPath), std::ios::binary | std::ios::trunc).write(text.data(),
                                                                                            std::streamsize(text.size()));
}

bool LogHas(const TInstallLog& log, const std::wstring& text)
{
    return std::any_of(log.Log().begin(), log.Log().end(),
                       [&](const std::wstring& line) { return line.find(text) != std::wstring::npos; });
}

// The copy of the described packages under a journal, broken off by one of
// them that fails: its box gives up.
void BreakOffACopy(TFInstall& form, const std::wstring& folder)
{
    TRollbackJournal journal(folder);
    ActiveJournal = &journal;
    TFaultingCopyView view(form);
    AnswerEachModal({mrOk}, [&] { EXPECT_FALSE(CopyFiles(form, view)); });
    ActiveJournal = nullptr;
}

void MakeWritable(const std::wstring& folder)
{
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(folder)))
        SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
}
}

// A journal with a complete line that is not a record, or of another version,
// is not undone in part: the next start says so, leaves the folder as the run
// left it and keeps the journal with every previous version, so that the undo
// succeeds once the journal can be read again.
TEST_F(RollbackWithPackages, AJournalThatCannotBeReadIsKeptWithItsPreviousVersions)
{
    struct TCase {
        const char* what;
        std::function<std::string(const std::string&)> damage;
        std::wstring loggedLine;
    };
    const auto insertAfterLine = [](std::size_t lines, const std::string& line) {
        return [=](const std::string& journal) {
            std::size_t at = 0;
            for (std::size_t i = 0; i < lines; ++i) at = journal.find('\n', at) + 1;
            return journal.substr(0, at) + line + journal.substr(at);
        };
    };
    const TCase cases[] = {
        {"foreign line before the records", insertAfterLine(1, "renamed\tNorvik.exe\n"), L"at its line 2: \"renamed\\tNorvik.exe\""},
        {"foreign line between the records", insertAfterLine(4, "created\t..\\Outside\n"), L"at its line 5: \"created\\t..\\Outside\""},
        {"foreign line after the records", [](const std::string& journal) { return journal + "\x01\xFF\n"; },
         L"\"\\x01\\xFF\""},
        {"another version", [](const std::string& journal) { return "norvik-rollback-journal\t2" + journal.substr(journal.find('\n')); },
         L"at its line 1: \"norvik-rollback-journal\\t2\""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TScratchFolder scratch{"norvik-rollback-"};
        const std::wstring folder = scratch.Folder() + L"Norvik";
        const TInstallation before = MakeKnownInstallation(folder);
        setupDat.ZipFiles = {{L"base-plain.zip", tiFenna}, {L"lang-en.zip", tiFenna, L"Data"}, {L"broken.zip", tiFenna}};
        StopRequested = RunFailed = false;
        BreakOffACopy(*Wizard(folder), folder);
        const TInstallation leftByTheRun = InstallationIn(folder);
        ASSERT_NE(leftByTheRun, before);
        const std::string whole = Journal(folder);
        RewriteJournal(folder, c.damage(whole));

        auto nextStart = Wizard(folder);
        bool mayGoOn = true;
        const std::vector<std::wstring> boxes =
            AnswerEachModal({mrOk, mrOk}, [&] { mayGoOn = OfferInterruptedRunRecovery(*nextStart); });
        EXPECT_FALSE(mayGoOn);
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1], WithArgument(Text(msgUndoIncomplete), folder + L"\\NorvikInstall.rollback\\"));
        EXPECT_TRUE(LogHas(log, c.loggedLine)) << "the log names the line";
        EXPECT_TRUE(HasRollbackJournal(folder));
        EXPECT_EQ(InstallationIn(folder), leftByTheRun) << "nothing is undone by a journal that cannot be read";

        RewriteJournal(folder, whole);
        AnswerEachModal({}, [&] { EXPECT_TRUE(UndoJournalledRun(folder)); });
        EXPECT_EQ(InstallationIn(folder), before);
        MakeWritable(folder);
    }
}

// A kept previous version that a clean-up took from the journal's folder is
// not taken for one that never left: the undo fails and says so. An undo that
// failed on a held file is tried again, and then gives back everything: it
// does not look again for the kept files it has already put back.
TEST_F(RollbackWithPackages, AnUndoFailsWhereAKeptVersionIsLostAndCanBeTriedAgainAfterAHeldFile)
{
    for (const bool lost : {true, false}) {
        SCOPED_TRACE(lost ? "kept files deleted" : "a file held");
        TScratchFolder scratch{"norvik-rollback-"};
        const std::wstring folder = scratch.Folder() + L"Norvik";
        const TInstallation before = MakeKnownInstallation(folder);
        setupDat.ZipFiles = {{L"base-plain.zip", tiFenna}, {L"lang-en.zip", tiFenna, L"Data"}, {L"broken.zip", tiFenna}};
        StopRequested = RunFailed = false;
        BreakOffACopy(*Wizard(folder), folder);
        const fs::path kept = fs::path(folder) / L"NorvikInstall.rollback" / L"kept" / L"0";
        ASSERT_EQ(std::distance(fs::directory_iterator(kept), fs::directory_iterator()), 4);
        std::optional<THeldFile> held;
        if (lost) {
            for (const auto& entry : fs::directory_iterator(kept)) fs::remove(entry.path());
        } else {
            held.emplace(folder + L"\\Data\\en.txt", L"exclusive");
            ASSERT_TRUE(held->Held());
        }

        auto nextStart = Wizard(folder);
        bool mayGoOn = true;
        const std::vector<std::wstring> boxes =
            AnswerEachModal({mrOk, mrOk}, [&] { mayGoOn = OfferInterruptedRunRecovery(*nextStart); });
        EXPECT_FALSE(mayGoOn);
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1], WithArgument(Text(msgUndoIncomplete), folder + L"\\NorvikInstall.rollback\\"));
        EXPECT_TRUE(HasRollbackJournal(folder));
        if (lost) {
            EXPECT_TRUE(LogHas(log, L"Norvik.exe is missing"));
            EXPECT_EQ(ReadFile(folder + L"\\Vlastni.dat"), "the user's own");
            MakeWritable(folder);
            continue;
        }
        held.reset();
        AnswerEachModal({}, [&] { EXPECT_TRUE(UndoJournalledRun(folder)); });
        EXPECT_FALSE(HasRollbackJournal(folder));
        EXPECT_EQ(InstallationIn(folder), before);
        MakeWritable(folder);
    }
}

// A sub-folder that is another volume (a mounted folder or a junction): its
// previous versions are copied into the journal and back. The update
// completes; a run that breaks off gives the earlier installation back.
TEST_F(RollbackWithPackagesOnTestDrives, ASubFolderOnAnotherVolumeIsUpdatedAndGivenBack)
{
    const TSmallDrive drive = SmallDrive();
    if (drive.root.empty()) GTEST_SKIP() << drive.missingBecause;
    for (const bool completes : {true, false}) {
        SCOPED_TRACE(completes ? "the update completes" : "the update breaks off");
        TScratchFolder scratch{"norvik-rollback-"};
        const std::wstring folder = scratch.Folder() + L"Norvik";
        const std::wstring elsewhere = drive.root + L"OtherVolume" + std::to_wstring(GetCurrentProcessId());
        const TRemovedAfterwards removed{elsewhere};
        fs::create_directories(fs::path(elsewhere));
        fs::create_directories(fs::path(folder));
        const TMountedFolder mounted(folder + L"\\Data", elsewhere);
        const TInstallation before = MakeKnownInstallation(folder);
        ASSERT_FALSE(MoveFileExW((folder + L"\\Data\\en.txt").c_str(), (folder + L"\\en.txt").c_str(), 0));
        ASSERT_EQ(GetLastError(), DWORD(ERROR_NOT_SAME_DEVICE)) << "Data is to be another volume";

        setupDat.ZipFiles = {{L"base-plain.zip", tiFenna}, {L"lang-en.zip", tiFenna, L"Data"}};
        if (!completes) setupDat.ZipFiles.push_back({L"broken.zip", tiFenna});
        StopRequested = RunFailed = false;
        auto form = Wizard(folder);
        std::optional<TRollbackJournal> journal(std::in_place, folder);
        ActiveJournal = &*journal;
        TFaultingCopyView view(*form);
        bool copied = false;
        const std::vector<std::wstring> boxes =
            AnswerEachModal(completes ? std::vector<int>{} : std::vector<int>{mrOk}, [&] { copied = CopyFiles(*form, view); });
        ActiveJournal = nullptr;
        EXPECT_EQ(copied, completes);
        if (completes) {
            journal->Commit();
            EXPECT_EQ(ReadFile(folder + L"\\Data\\en.txt"), "English");
            EXPECT_FALSE(fs::exists(fs::path(folder) / L"NorvikInstall.rollback"));
        } else {
            journal.reset();
            AnswerEachModal({}, [&] { EXPECT_TRUE(UndoJournalledRun(folder)); });
            EXPECT_EQ(InstallationIn(folder), before);
        }
        MakeWritable(folder);
    }
}

// The journal's volume has no room for the copy of a previous version from
// another volume: the copy fails, the previous version stays where it was,
// and the undo gives back the earlier installation.
TEST_F(RollbackWithPackagesOnTestDrives, APreviousVersionWithoutRoomOnTheJournalsVolumeStaysWhereItWas)
{
    const TSmallDrive drive = SmallDrive();
    if (drive.root.empty()) GTEST_SKIP() << drive.missingBecause;
    TScratchFolder scratch{"norvik-rollback-"};
    const std::wstring folder = drive.root + L"Norvik" + std::to_wstring(GetCurrentProcessId());
    const TRemovedAfterwards removed{folder};
    fs::create_directories(fs::path(folder));
    const TMountedFolder mounted(folder + L"\\Data", scratch.Folder().substr(0, scratch.Folder().size() - 1));
    TInstallation before = MakeKnownInstallation(folder);
    // Larger than the whole small drive.
    WriteFile(folder + L"\\Data\\en.txt", RandomBytes(5 * 1024 * 1024, 27));
    before = InstallationIn(folder);

    setupDat.ZipFiles = {{L"base-plain.zip", tiFenna}, {L"lang-en.zip", tiFenna, L"Data"}};
    StopRequested = RunFailed = false;
    auto form = Wizard(folder);
    std::optional<TRollbackJournal> journal(std::in_place, folder);
    ActiveJournal = &*journal;
    TFaultingCopyView view(*form);
    bool copied = true;
    const std::vector<std::wstring> boxes = AnswerEachModal({mrOk}, [&] { copied = CopyFiles(*form, view); });
    ActiveJournal = nullptr;
    EXPECT_FALSE(copied);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(L"en.txt"), std::wstring::npos) << Utf8FromWide(boxes[0]);
    EXPECT_EQ(ReadFile(folder + L"\\Data\\en.txt"), RandomBytes(5 * 1024 * 1024, 27));
    journal.reset();
    AnswerEachModal({}, [&] { EXPECT_TRUE(UndoJournalledRun(folder)); });
    EXPECT_EQ(InstallationIn(folder), before);
    EXPECT_FALSE(fs::exists(fs::path(folder) / L"NorvikInstall.rollback"));
    MakeWritable(folder);
}
