// The backup of the previous installation on real folders of the test prefix:
// what goes into the archive, where it lands, the pruning of older archives,
// and how a stop, an unreadable file and a full drive end it.
#include "base/ProcessState.h"
#include "base/UnicodeConvert.h"
#include "base/text/Messages.h"
#include "engine/BackupPreviousNorvik.h"
#include "engine/BackupView.h"
#include "log/InstallLog.h"
#include "setupdat/ScratchFolder.h"
#include "setupdat/SetupDat.h"
#include "setupdat/ZipHandles.h"
#include "support/ModalProbe.h"
#include "support/TestDrives.h"
#include "support/TestFiles.h"
#include "ui/FMessage.h"
#include "ui/Label.h"
#include "ui/ProgressBar.h"
#include "wizard/FInstall.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <random>
#include <regex>
#include <set>

namespace {
namespace fs = std::filesystem;

// The form's backup page, with a record of what the step showed on it and,
// when asked, a press of Stop while a given file is being packed.
class TRecordingView : public TFormBackupView {
public:
    using TFormBackupView::TFormBackupView;
    // Records the count, then lets the real page do its work, so that the checks on the form's
    // controls still see what the step causes.
    void StartFiles(int count) override
    {
        fileCount = count;
        TFormBackupView::StartFiles(count);
    }
    // The index counts from 0. The stop is raised before the page shows the file, so it is already
    // set when the step goes on to pack that file.
    void ShowFile(const std::wstring& path, int index) override
    {
        shown.push_back(path);
        if (stopAtFile == index) StopRequested = true;
        TFormBackupView::ShowFile(path, index);
    }
    void ShowFirstPage() override
    {
        firstPageShown = true;
        TFormBackupView::ShowFirstPage();
    }

    // While this is empty it equals no index, and no stop is raised.
    std::optional<int> stopAtFile;
    int fileCount = 0;
    std::vector<std::wstring> shown;
    bool firstPageShown = false;
};

// Names only, subfolders included, in a set so that the order on disk does not matter. A folder
// that does not exist gives an empty set, so an "is empty" check holds whether the Backup folder
// was never made or was left empty.
std::set<std::wstring> FilesIn(const std::wstring& folder)
{
    std::set<std::wstring> names;
    if (fs::is_directory(fs::path(folder)))
        for (const auto& entry : fs::directory_iterator(fs::path(folder))) names.insert(entry.path().filename().wstring());
    return names;
}

// Opens the archive with libzip's consistency check. One that does not open gives a single made-up
// name, which equals no expected set and shows up in the failure text.
std::set<std::string> EntryNames(const std::wstring& archive)
{
    int code = 0;
    TZipHandle handle(zip_open(Utf8FromWide(archive).c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!handle) return {"<not an archive>"};
    std::set<std::string> names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(handle.get(), 0); ++i)
        names.insert(zip_get_name(handle.get(), zip_uint64_t(i), 0));
    return names;
}

// Points the program's globals at this fixture's own objects for the length of one test. The
// members exist before SetUp runs and are destroyed after TearDown, so the pointers are valid in
// between.
class BackupTestBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLanguageIndex(langCzech);
        SetupDat = &setupDat;
        InstallLog = &log;
        StopRequested = false;
    }
    void TearDown() override
    {
        // The globals are cleared before the objects they point to are destroyed, and a stop
        // raised by one test does not reach the next.
        SetupDat = nullptr;
        InstallLog = nullptr;
        StopRequested = false;
    }

    // Looks for the text anywhere in a line, so callers need not know what the log puts around it.
    bool Logged(const std::wstring& text) const
    {
        for (const std::wstring& line : log.Log())
            if (line.find(text) != std::wstring::npos) return true;
        return false;
    }

    // Each file of the installation by its path relative to the folder.
    void Install(const std::wstring& folder, const std::vector<std::pair<std::wstring, std::string>>& files)
    {
        // Folder and relative path are simply joined, so the folder must end in a backslash.
        for (const auto& [relative, bytes] : files) WriteFile(folder + relative, bytes);
    }

    TSetupDat setupDat;
    TInstallLog log;
    TFInstall form{{}, {}};
    // Declared after the form, because members are built in this order and the view is built from
    // the form.
    TRecordingView view{form};
};

// Keeps the installation in a scratch folder. The form holds its path without a final backslash,
// installFolder the same path with one.
class BackupTest : public BackupTestBase {
protected:
    void SetUp() override
    {
        BackupTestBase::SetUp();
        // Only the path is set; the folder itself is not made here, and one test depends on its
        // absence.
        form.AdrInstall = scratch.Folder() + L"Norvik";
        installFolder = form.AdrInstall + L"\\";
    }

    TScratchFolder scratch{"norvik-backup-"};
    std::wstring installFolder;
};

// Covers the whole successful run: which files are packed, which earlier archives remain, what is
// logged and what the page shows at the end.
TEST_F(BackupTest, PacksTheFourPlacesIntoANewArchiveAndKeepsTwoEarlierOnes)
{
    // Five of these files belong in the archive: the program and its INI, the library directly in
    // System, and the files at any depth below Help and Zemmet. The database, KTUPDATE.EXE, the
    // .ex_ file, the folder below System, Data and Backup stay out. The four earlier archives are
    // there for the pruning, one of them in capitals.
    Install(installFolder, {
        {L"Norvik.exe", RandomBytes(300000, 11)},
        {L"Norvik.INI", "[Norvik]\r\n"},
        {L"Norvik.mdf", "database"},
        {L"KTUPDATE.EXE", "update"},
        {L"Norvik.ex_", "moved aside"},
        {L"System\\Tisk.dll", "library"},
        {L"System\\Old\\Tisk.dll", "below System"},
        {L"Help\\cs\\Příručka\\Úvod.htm", "<html/>"},
        {L"Zemmet\\www\\app.js", "js"},
        {L"Data\\Export.txt", "not a place"},
        {L"Backup\\notes.txt", "not a place"},
        {L"Backup\\Backup20200101000001.zip", "old"},
        {L"Backup\\Backup20200101000002.zip", "old"},
        {L"Backup\\Backup20200101000003.zip", "old"},
        {L"Backup\\BACKUP20200101000004.ZIP", "old"},
    });
    // Set beforehand, so that the check after the run shows that the step clears it.
    form.ObnovaPrevNorvik = true;

    ASSERT_TRUE(BackUpPreviousNorvik(form, view));

    EXPECT_FALSE(form.ObnovaPrevNorvik);
    const std::wstring backupFolder = installFolder + L"Backup\\";
    // An assertion rather than an expectation: with a shorter path the substr below would throw.
    ASSERT_EQ(form.BackupNorvik.substr(0, backupFolder.size()), backupFolder);
    const std::wstring archiveName = form.BackupNorvik.substr(backupFolder.size());
    // Fourteen digits between "Backup" and ".zip", the first two being 20, as in
    // Backup20200101000001.zip.
    EXPECT_TRUE(std::regex_match(Utf8FromWide(archiveName), std::regex("Backup20[0-9]{12}\\.zip")))
        << Utf8FromWide(archiveName);
    // Of the archives numbered 1 to 4 only 3 and 4 remain beside the new one. The fourth counts
    // although its name is in capitals, and notes.txt, not being an archive, is left alone.
    EXPECT_EQ(FilesIn(backupFolder), (std::set<std::wstring>{L"notes.txt", L"Backup20200101000003.zip",
                                                             L"BACKUP20200101000004.ZIP", archiveName}));
    EXPECT_EQ(EntryNames(form.BackupNorvik),
              (std::set<std::string>{"Norvik.exe", "Norvik.INI", "System/Tisk.dll", "Help/cs/Příručka/Úvod.htm",
                                     "Zemmet/www/app.js"}));

    EXPECT_TRUE(Logged(L"parametr Adresar = " + backupFolder));
    EXPECT_TRUE(Logged(Text(msgBackupScan)));
    EXPECT_TRUE(Logged(Text(msgCreateArchive) + form.BackupNorvik));
    EXPECT_TRUE(Logged(Text(msgAddFileToArchive) + installFolder + L"Zemmet\\www\\app.js"));
    EXPECT_EQ(log.Uroven(), 0) << "every step closes its log procedure";

    // The count announced to the page equals the number of entries in the archive.
    EXPECT_EQ(view.fileCount, 5);
    ASSERT_EQ(view.shown.size(), 5u);
    EXPECT_EQ(view.shown[0].substr(0, installFolder.size()), installFolder);
    EXPECT_FALSE(view.firstPageShown);
    // After success the page is back at its start: no file name and the bar at 0.
    EXPECT_EQ(form.Controls().Get<TLabel>(L"lblFileName").Caption(), L"");
    EXPECT_EQ(form.Controls().Get<TProgressBar>(L"ProgressBackup").Position(), 0);
}

// With the backup switched off the step succeeds without writing a line to the log; the line count
// is taken before the call for that reason. BackupNorvik stays empty.
TEST_F(BackupTest, SwitchedOffMakesNoArchiveAndLeavesNothingToRestore)
{
    Install(installFolder, {{L"Norvik.exe", "program"}});
    form.VypnoutBackup = true;
    const std::size_t logLines = log.Log().size();

    EXPECT_TRUE(BackUpPreviousNorvik(form, view));
    EXPECT_EQ(log.Log().size(), logLines);
    EXPECT_TRUE(form.BackupNorvik.empty());
    EXPECT_EQ(FilesIn(installFolder), (std::set<std::wstring>{L"Norvik.exe"}));
    EXPECT_TRUE(view.shown.empty());
}

TEST_F(BackupTest, NothingWorthSavingGivesTrueAndNoArchive)
{
    // Both files are of kinds the backup leaves out, so an installation folder with content can
    // still have nothing to pack.
    Install(installFolder, {{L"Norvik.mdf", "database"}, {L"Data\\Export.txt", "not a place"}});

    EXPECT_TRUE(BackUpPreviousNorvik(form, view));
    EXPECT_TRUE(form.BackupNorvik.empty());
    EXPECT_TRUE(FilesIn(installFolder + L"Backup").empty());
}

// A first installation: the folder is absent, and the step must not create it by making its Backup
// folder.
TEST_F(BackupTest, NewInstallationFolderThatDoesNotExistGivesTrueAndNoArchive)
{
    EXPECT_TRUE(BackUpPreviousNorvik(form, view));
    EXPECT_TRUE(form.BackupNorvik.empty());
    EXPECT_FALSE(fs::exists(fs::path(installFolder)));
}

TEST_F(BackupTest, StopWhilePackingFailsAndLeavesNoArchive)
{
    Install(installFolder, {{L"A.dll", "a"}, {L"B.dll", RandomBytes(100000, 11)}, {L"C.dll", "c"}});
    // The second file raises the stop: index 0 passes, index 1 sets the flag, and index 2 must
    // never be shown, which gives the two entries in view.shown.
    view.stopAtFile = 1;

    EXPECT_FALSE(BackUpPreviousNorvik(form, view));
    EXPECT_TRUE(form.BackupNorvik.empty());
    EXPECT_TRUE(FilesIn(installFolder + L"Backup").empty());
    EXPECT_EQ(view.shown.size(), 2u) << "no file is begun after the stop";
    EXPECT_TRUE(Logged(Text(msgInstallCancelledMark)));
    EXPECT_EQ(log.Uroven(), 0);
    // A failed backup leads the form back to its first page; a successful one does not.
    EXPECT_TRUE(view.firstPageShown);
}

// Answers the plain system dialog of this thread as soon as it shows, keeping its text.
class TSystemDialogAnswer {
public:
    // A timer without a window is served by whichever message loop runs on this thread, so it also
    // ticks inside the loop of the system dialog that blocks the test. The text of an earlier
    // answer is cleared here.
    TSystemDialogAnswer() : FTimer(SetTimer(nullptr, 0, 50, OnTimer)) { Text().clear(); }
    ~TSystemDialogAnswer() { KillTimer(nullptr, FTimer); }
    TSystemDialogAnswer(const TSystemDialogAnswer&) = delete;
    TSystemDialogAnswer& operator=(const TSystemDialogAnswer&) = delete;

    // The callbacks are static and get no object, so the text is shared. It can still be read
    // after the answering object is gone.
    static std::wstring& Text()
    {
        static std::wstring text;
        return text;
    }

private:
    // Looks again at each tick, since the dialog may open long after the timer was started.
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) { EnumThreadWindows(GetCurrentThreadId(), Answer, 0); }

    static BOOL CALLBACK Answer(HWND window, LPARAM)
    {
        wchar_t className[16] = {};
        GetClassNameW(window, className, 16);
        // TRUE goes on to the next window of the thread; FALSE below ends the search once a dialog
        // has been answered.
        if (std::wstring_view(className) != L"#32770" || !IsWindowVisible(window)) return TRUE;
        EnumChildWindows(window, KeepMessageText, 0);
        PostMessageW(window, WM_COMMAND, IDOK, 0);
        return FALSE;
    }

    // The message box's text is the static control with the id 0xFFFF.
    static BOOL CALLBACK KeepMessageText(HWND child, LPARAM)
    {
        wchar_t text[1024] = {};
        // An empty control does not overwrite a text already kept.
        if (GetDlgCtrlID(child) == 0xFFFF && GetWindowTextW(child, text, 1024) > 0) Text() = text;
        return TRUE;
    }

    // Chosen by the system, as the timer belongs to no window; KillTimer needs it.
    UINT_PTR FTimer;
};

// Here the failure is told in a plain system dialog, which blocks the step until the timer answers
// it.
TEST_F(BackupTest, FileThatCannotBeReadIsReportedAndLeavesNoArchive)
{
    Install(installFolder, {{L"A.dll", "a"}, {L"Locked.dll", "held by another program"}});
    // Share mode 0 makes every other attempt to open the file fail for as long as this handle is
    // open.
    HANDLE held = CreateFileW((installFolder + L"Locked.dll").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    bool saved = true;
    {
        // The block limits the timer to the call under test; its text is read afterwards.
        TSystemDialogAnswer answer;
        saved = BackUpPreviousNorvik(form, view);
    }
    CloseHandle(held);

    EXPECT_FALSE(saved);
    const std::wstring& text = TSystemDialogAnswer::Text();
    // rfind from position 0 finds the text only at the very start, so this checks the beginning of
    // the message.
    EXPECT_EQ(text.rfind(L"Chyba při zálohování: ", 0), 0u) << Utf8FromWide(text);
    EXPECT_NE(text.find(L"Locked.dll"), std::wstring::npos) << Utf8FromWide(text);
    EXPECT_TRUE(form.BackupNorvik.empty());
    EXPECT_TRUE(FilesIn(installFolder + L"Backup").empty());
    EXPECT_TRUE(view.firstPageShown);
}

// Built on the base fixture, because these installations lie on a drive of their own and not in a
// scratch folder.
class BackupOnTestDrives : public BackupTestBase {};

// The archive of a 3 MiB file that does not compress cannot fit beside it on a 4 MiB drive.
TEST_F(BackupOnTestDrives, FullDriveTellsTheUserStopsTheRunAndLeavesNoArchive)
{
    const TSmallDrive drive = SmallDrive();
    // Without such a drive the test is skipped with the reason, not failed.
    if (drive.root.empty()) GTEST_SKIP() << drive.missingBecause;
    form.AdrInstall = drive.root + L"Norvik";
    const std::wstring installFolder = form.AdrInstall + L"\\";
    const std::vector<std::pair<std::wstring, std::string>> files = {
        {L"Norvik.INI", "[Norvik]\r\n"},
        {L"Norvik.exe", RandomBytes(3 * 1024 * 1024, 11)},
        {L"System\\Tisk.dll", "library"},
    };
    Install(installFolder, files);

    std::wstring shownText;
    bool saved = true;
    // A full drive is told in the program's own message box, which WhileModal hands to the first
    // callable to read and close.
    WhileModal(
        [&](TFMessage& box) {
            shownText = box.lbZprava->Caption();
            box.SetModalResult(1);
        },
        [&] {
            // Should the step take the full drive for another error, its plain dialog is answered too.
            TSystemDialogAnswer otherError;
            saved = BackUpPreviousNorvik(form, view);
        });

    EXPECT_FALSE(saved);
    // Empty text shows that no plain system dialog appeared, so the full drive was recognised as
    // such.
    EXPECT_EQ(TSystemDialogAnswer::Text(), L"");
    EXPECT_TRUE(StopRequested);
    EXPECT_NE(shownText.find(L"Není místo na disku."), std::wstring::npos) << Utf8FromWide(shownText);
    // The message names the archive that did not fit, in brackets after the cause.
    EXPECT_NE(shownText.find(L"(" + installFolder + L"Backup\\Backup"), std::wstring::npos)
        << Utf8FromWide(shownText);
    EXPECT_TRUE(form.BackupNorvik.empty());
    EXPECT_TRUE(FilesIn(installFolder + L"Backup").empty());
    // The installation being saved must come through the failure byte for byte.
    for (const auto& [relative, bytes] : files) EXPECT_EQ(ReadFile(installFolder + relative), bytes);
    // No scratch folder cleans up on this drive, so the test empties it for the next one.
    fs::remove_all(fs::path(installFolder));
}
}
