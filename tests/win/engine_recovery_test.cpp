// The recovery of the previous installation from a backup that the backup step
// made on real folders of the test prefix: what comes back, byte for byte and
// with its attributes, and how an empty or unreadable backup and an entry that
// cannot be written are reported, and that an entry whose fields lie is never
// written.
#include "base/ProcessState.h"
#include "base/UnicodeConvert.h"
#include "base/text/Messages.h"
#include "engine/BackupPreviousNorvik.h"
#include "engine/BackupView.h"
#include "engine/RecoveryPrevNorvik.h"
#include "engine/RecoveryView.h"
#include "log/InstallLog.h"
#include "setupdat/ScratchFolder.h"
#include "setupdat/SetupDat.h"
#include "support/TestFiles.h"
#include "support/ZipEntryDamage.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/ProgressBar.h"
#include "wizard/FInstall.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <set>

namespace {
namespace fs = std::filesystem;

class TRecordingRecoveryView : public TFormRecoveryView {
public:
    using TFormRecoveryView::TFormRecoveryView;
    void ShowFile(const std::wstring& name) override
    {
        shown.insert(name);
        TFormRecoveryView::ShowFile(name);
    }
    std::set<std::wstring> shown;
};

class RecoveryWithPackages : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLanguageIndex(langCzech);
        SetupDat = &setupDat;
        InstallLog = &log;
        StopRequested = false;
        form.AdrInstall = scratch.Folder() + L"Norvik";
        installFolder = form.AdrInstall + L"\\";
    }
    void TearDown() override
    {
        SetupDat = nullptr;
        InstallLog = nullptr;
        StopRequested = false;
    }

    void Install(const std::vector<std::pair<std::wstring, std::string>>& files)
    {
        for (const auto& [relative, bytes] : files) WriteFile(installFolder + relative, bytes);
    }

    void BackUp()
    {
        TFormBackupView backupView(form);
        ASSERT_TRUE(BackUpPreviousNorvik(form, backupView));
        ASSERT_FALSE(form.BackupNorvik.empty());
    }

    bool Logged(const std::wstring& text) const
    {
        for (const std::wstring& line : log.Log())
            if (line.find(text) != std::wstring::npos) return true;
        return false;
    }

    int LoggedCount(const std::wstring& text) const
    {
        int count = 0;
        for (const std::wstring& line : log.Log())
            if (line.find(text) != std::wstring::npos) ++count;
        return count;
    }

    void ExpectOutcomeShown(const wchar_t* text)
    {
        EXPECT_EQ(form.Controls().Get<TLabel>(L"lblResultRecov").Caption(), text);
        EXPECT_TRUE(form.Controls().Get<TPanel>(L"pnlRecovResult").Visible());
        EXPECT_FALSE(form.Controls().Get<TPanel>(L"pnlRecovProgr").Visible());
        EXPECT_EQ(form.Controls().Get<TLabel>(L"lblFileNameRecov").Caption(), L"");
        EXPECT_EQ(form.Controls().Get<TProgressBar>(L"ProgressBarRecov").Position(), 0);
        EXPECT_EQ(form.ActivePage(), tsObnova);
        EXPECT_TRUE(Logged(text));
        EXPECT_EQ(log.Uroven(), 0);
    }

    TSetupDat setupDat;
    TInstallLog log;
    TFInstall form{{}, {}};
    TRecordingRecoveryView view{form};
    TScratchFolder scratch{"norvik-recovery-"};
    std::wstring installFolder;
};

TEST_F(RecoveryWithPackages, RestoresChangedFilesByteForByteWithTheirAttributes)
{
    const std::vector<std::pair<std::wstring, std::string>> previous = {
        {L"Norvik.exe", RandomBytes(200000, 1)},
        {L"Norvik.INI", "[Norvik]\r\n"},
        {L"System\\Tisk.dll", "library 1"},
        {L"Help\\cs\\Příručka\\Úvod.htm", "<html>1</html>"},
        {L"Zemmet\\www\\app.js", "js 1"},
    };
    Install(previous);
    SetFileAttributesW((installFolder + L"System\\Tisk.dll").c_str(), FILE_ATTRIBUTE_READONLY);
    const DWORD readOnly = GetFileAttributesW((installFolder + L"System\\Tisk.dll").c_str());
    ASSERT_TRUE(readOnly & FILE_ATTRIBUTE_READONLY);
    BackUp();

    // What a copy stopped half way leaves: files replaced (the read-only one
    // keeping its attribute), one removed, a new one added.
    Install({{L"Norvik.exe", RandomBytes(250000, 2)},
             {L"System\\Tisk.dll", "library 2 bigger"},
             {L"Zemmet\\www\\app.js", "js 2 bigger"},
             {L"New.dll", "new in the failed version"}});
    fs::remove(fs::path(installFolder + L"Help\\cs\\Příručka\\Úvod.htm"));

    EXPECT_TRUE(RecoveryPrevNorvik(form, view));

    for (const auto& [relative, bytes] : previous)
        EXPECT_EQ(ReadFile(installFolder + relative), bytes) << Utf8FromWide(relative);
    EXPECT_EQ(GetFileAttributesW((installFolder + L"System\\Tisk.dll").c_str()), readOnly);
    EXPECT_EQ(ReadFile(installFolder + L"New.dll"), "new in the failed version");
    // Norvik.INI was the same size on the same day, so it was not written again.
    EXPECT_EQ(view.shown, (std::set<std::wstring>{L"Help\\cs\\Příručka\\Úvod.htm", L"Norvik.exe",
                                                     L"System\\Tisk.dll", L"Zemmet\\www\\app.js"}));
    EXPECT_TRUE(Logged(L"onBackupExtractFile"));
    EXPECT_TRUE(Logged(Text(msgExtractArchive) + std::wstring(L"Norvik.exe")));
    EXPECT_FALSE(Logged(Text(msgExtractArchive) + std::wstring(L"Norvik.INI")));
    EXPECT_TRUE(Logged(Text(msgBackupScan)));
    ExpectOutcomeShown(L"Obnova předchozí verze proběhla v pořádku.");
}

// The recovery reads names by the installer's one rule, as the copy does: an
// archive whose names are in code page 852 without a flag comes back under
// the names a Czech Windows reader shows, over the files of those names.
TEST_F(RecoveryWithPackages, NamesInTheOemCodePageComeBackUnderTheirOwnNames)
{
    ASSERT_FALSE(PackageFixtureFolder().empty()) << "NORVIK_PACKAGE_FIXTURES names the folder of make_package_fixtures.py";
    ASSERT_EQ(GetOEMCP(), 852u) << "the test prefix runs in a Czech locale";
    const std::vector<std::pair<std::wstring, std::string>> files = {
        {L"Da\u0148ov\u00e9 p\u0159izn\u00e1n\u00ed.xlsx", "dane"},
        {L"Help\\\u00da\u010detnictv\u00ed\\\u0160ablony\\P\u0159ehled \u00fa\u010dt\u016f.rtf", "{\\rtf1 prehled}"},
        {L"System\\\u0164a\u017eba \u013a \u00f4.txt", "tazba"},
        {L"Readme.txt", "ascii"},
    };
    for (const auto& [relative, bytes] : files) WriteFile(installFolder + relative, "changed " + bytes);
    form.BackupNorvik = PackageFixtureFolder() + L"names-dos-cp852.zip";

    EXPECT_TRUE(RecoveryPrevNorvik(form, view));

    std::set<std::wstring> present;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(installFolder)))
        if (entry.is_regular_file()) present.insert(entry.path().wstring().substr(installFolder.size()));
    std::set<std::wstring> expected;
    for (const auto& [relative, bytes] : files) {
        EXPECT_EQ(ReadFile(installFolder + relative), bytes) << Utf8FromWide(relative);
        expected.insert(relative);
    }
    EXPECT_EQ(present, expected);
}

TEST_F(RecoveryWithPackages, EmptyBackupIsAFailure)
{
    ASSERT_FALSE(PackageFixtureFolder().empty()) << "NORVIK_PACKAGE_FIXTURES names the folder of make_package_fixtures.py";
    form.BackupNorvik = PackageFixtureFolder() + L"empty.zip";

    EXPECT_FALSE(RecoveryPrevNorvik(form, view));

    ExpectOutcomeShown(L"Při obnově předchozí verze nastala chyba.");
}

TEST_F(RecoveryWithPackages, EntryThatCannotBeWrittenFailsTheRecoveryThoughLaterOnesSucceed)
{
    Install({{L"A.dll", "a 1"}, {L"B.dll", "b 1"}, {L"C.dll", "c 1"}});
    BackUp();
    Install({{L"A.dll", "a 2 bigger"}, {L"B.dll", "b 2 bigger"}, {L"C.dll", "c 2 bigger"}});
    HANDLE held = CreateFileW((installFolder + L"B.dll").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    const bool restored = RecoveryPrevNorvik(form, view);
    CloseHandle(held);

    EXPECT_FALSE(restored);
    EXPECT_EQ(ReadFile(installFolder + L"A.dll"), "a 1");
    EXPECT_EQ(ReadFile(installFolder + L"B.dll"), "b 2 bigger");
    EXPECT_EQ(ReadFile(installFolder + L"C.dll"), "c 1");
    EXPECT_EQ(LoggedCount(L"Při instalaci nastala chyba: "), 3) << "three attempts at B.dll";
    EXPECT_EQ(fs::exists(fs::path(installFolder + L"B.dll.norvik-part")), false);
    ExpectOutcomeShown(L"Při obnově předchozí verze nastala chyba.");
}

// The recovery reads the backup as the copy reads a package: an entry that
// lies about itself is refused, the file of the failed copy is neither emptied
// nor cut, and the recovery is a failure although the other entries come back.
TEST_F(RecoveryWithPackages, BackupEntryWhoseFieldsLieIsRefusedAndTheOthersComeBack)
{
    const struct {
        const char* name;
        TEntryFieldDamage damage;
    } damages[] = {
        {"compressed size 0", [](TEntryFields& fields) { fields.compressedSize = 0; }},
        {"stated size larger", [](TEntryFields& fields) { fields.size += 1; }},
        {"stated size smaller", [](TEntryFields& fields) { fields.size -= 1; }},
        {"wrong checksum", [](TEntryFields& fields) { fields.crc ^= 1; }},
    };
    const std::string client = RandomBytes(20000, 3);
    Install({{L"Norvik.exe", client}, {L"System\\Tisk.dll", "library 1"}});
    BackUp();
    const std::string whole = ReadFile(form.BackupNorvik);
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        Install({{L"Norvik.exe", "the failed copy's client"}, {L"System\\Tisk.dll", "library 2 bigger"}});
        WriteFile(form.BackupNorvik, WithDamagedEntry(whole, "Norvik.exe", damage));

        EXPECT_FALSE(RecoveryPrevNorvik(form, view));

        EXPECT_TRUE(ReadFile(installFolder + L"Norvik.exe") == "the failed copy's client") << "restored or changed";
        EXPECT_EQ(ReadFile(installFolder + L"System\\Tisk.dll"), "library 1");
        EXPECT_FALSE(fs::exists(fs::path(installFolder + L"Norvik.exe.norvik-part")));
        ExpectOutcomeShown(L"Při obnově předchozí verze nastala chyba.");
    }
    // The backup as it was made restores the client.
    WriteFile(form.BackupNorvik, whole);
    EXPECT_TRUE(RecoveryPrevNorvik(form, view));
    EXPECT_TRUE(ReadFile(installFolder + L"Norvik.exe") == client) << "not restored";
}

// No backup the installer makes holds its own folders; an archive that does is
// not written there, and the recovery says it failed.
TEST_F(RecoveryWithPackages, EntriesInTheInstallersOwnFoldersAreNotWrittenAndFailTheRecovery)
{
    ASSERT_FALSE(PackageFixtureFolder().empty()) << "NORVIK_PACKAGE_FIXTURES names the folder of make_package_fixtures.py";
    for (const wchar_t* archive : {L"hostile-rollback.zip", L"hostile-backup.zip"}) {
        SCOPED_TRACE(Utf8FromWide(archive));
        form.BackupNorvik = PackageFixtureFolder() + archive;

        EXPECT_FALSE(RecoveryPrevNorvik(form, view));

        EXPECT_EQ(ReadFile(installFolder + L"first.txt"), "first");
        EXPECT_EQ(ReadFile(installFolder + L"last.txt"), "last");
        EXPECT_FALSE(fs::exists(fs::path(installFolder) / L"NorvikInstall.rollback"));
        EXPECT_FALSE(fs::exists(fs::path(installFolder) / L"Backup"));
        EXPECT_TRUE(Logged(L"would be written into the installer's own folder " + installFolder));
        ExpectOutcomeShown(L"Při obnově předchozí verze nastala chyba.");
    }
}

TEST_F(RecoveryWithPackages, BackupThatCannotBeOpenedShowsTheFailureAndThrows)
{
    form.BackupNorvik = installFolder + L"Backup\\Backup20200101000000.zip";

    EXPECT_THROW(RecoveryPrevNorvik(form, view), std::runtime_error);

    ExpectOutcomeShown(L"Při obnově předchozí verze nastala chyba.");
}
}
