// The install run on real folders of the test prefix and the wizard form: the
// local services around an update, the folder check, and how a stop, a
// failed download, a copy that throws and a damaged entry end the run.
#include "base/ProcessState.h"
#include "base/TextConvert.h"
#include "base/UnicodeConvert.h"
#include "base/text/Messages.h"
#include "engine/ArchiveReader.h"
#include "engine/InstallRun.h"
#include "log/InstallLog.h"
#include "setupdat/PackagePassword.h"
#include "setupdat/ScratchFolder.h"
#include "setupdat/SetupDat.h"
#include "setupdat/SystemOemCodePage.h"
#include "support/HeldFile.h"
#include "support/ModalProbe.h"
#include "support/PackageRun.h"
#include "support/TestFiles.h"
#include "support/ZipEntryDamage.h"
#include "ui/Edit.h"
#include "ui/FMessage.h"
#include "ui/Label.h"
#include "wizard/FInstall.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <fstream>

namespace {
namespace fs = std::filesystem;

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// What the run had done when it called a service step.
struct TServiceCall {
    std::string step;
    std::size_t logLines;
    bool configurationWritten;
};

class InstallRunWithPackages : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(BeginPackageRun(setupDat, log, form, scratch));
        installFolder = form.AdrInstall + L"\\";
        // The folder text is checked on every change, which sets the update flags: they come after it.
        form.Controls().Get<TEdit>(L"edDir").SetText(form.AdrInstall);
        form.UpdateVerion = false;
        form.UpdateNVPR = false;
        form.SetInstallType(tiPradel);
        form.SetOfInstallTypeFiles = {tiFenna, tiFennaUpdate, tiPradel};
        services.StopLocalServices = [this](TFInstall&) { Record("stop"); };
        services.StartLocalServices = [this](TFInstall&) { Record("start"); };
    }
    void TearDown() override { EndPackageRun(); }

    void Record(const char* step)
    {
        calls.push_back({step, log.Log().size(), Exists(installFolder + L"Norvik.INI")});
    }

    void Packages(const std::vector<TZipFileCFG>& packages) { setupDat.ZipFiles = packages; }

    std::size_t FirstLine(const std::wstring& text) const
    {
        for (std::size_t i = 0; i < log.Log().size(); ++i)
            if (log.Log()[i].find(text) != std::wstring::npos) return i;
        return std::wstring::npos;
    }

    bool Logged(const std::wstring& text) const { return FirstLine(text) != std::wstring::npos; }

    std::vector<std::string> Steps() const
    {
        std::vector<std::string> steps;
        for (const TServiceCall& call : calls) steps.push_back(call.step);
        return steps;
    }

    std::string Packed(const std::wstring& relative) const { return ReadFile(PackageFixtureFolder() + L"tree\\" + relative); }

    // The copy's question about an older moved-aside client that cannot be
    // deleted, answered No, stops the run while it unpacks the client;
    // `answers` go to the boxes after it.
    TRunOutcome RunStoppedInCopy(const std::wstring& clientFolder, std::vector<int> answers)
    {
        WriteFile(clientFolder + L"Norvik.exe", "running client");
        WriteFile(clientFolder + L"Norvik.exe_", "older client still running");
        TRunOutcome outcome = TRunOutcome::Completed;
        THeldFile client(clientFolder + L"Norvik.exe", L"image");
        THeldFile olderClient(clientFolder + L"Norvik.exe_", L"exclusive");
        EXPECT_TRUE(client.Held() && olderClient.Held());
        answers.insert(answers.begin(), mrCancel);
        boxes = AnswerEachModal(answers, [&] { outcome = RunInstall(form, services); });
        return outcome;
    }

    static std::wstring DeleteQuestion(const std::wstring& clientFolder)
    {
        return L"Nepodařilo se smazat soubor \"" + clientFolder + L"Norvik.exe_\". Opakovat ? ";
    }

    TSetupDat setupDat;
    TInstallLog log;
    TFInstall form{{}, {}};
    TScratchFolder scratch{"norvik-run-"};
    std::wstring installFolder;
    TServiceSteps services;
    std::vector<TServiceCall> calls;
    // The texts of the boxes the run showed.
    std::vector<std::wstring> boxes;
};

TEST_F(InstallRunWithPackages, UpdateStopsTheServicesBeforeTheBackupAndStartsThemAfterTheCopy)
{
    WriteFile(installFolder + L"Norvik.exe", "previous client");
    Packages({{L"base-plain.zip", tiFenna}});
    form.UpdateVerion = true;

    const TRunOutcome outcome = RunInstall(form, services);

    EXPECT_EQ(outcome, TRunOutcome::Completed);
    ASSERT_EQ(Steps(), (std::vector<std::string>{"stop", "start"}));
    const std::size_t backup = FirstLine(L"procedura BackUpPreviousNorvik");
    ASSERT_NE(backup, std::wstring::npos);
    EXPECT_LE(calls[0].logLines, backup);
    EXPECT_GT(calls[1].logLines, FirstLine(L"procedura CopyFiles"));
    EXPECT_TRUE(calls[1].configurationWritten);
    EXPECT_FALSE(form.BackupNorvik.empty());
    EXPECT_EQ(ReadFile(installFolder + L"Norvik.exe"), Packed(L"Norvik.exe"));
    EXPECT_EQ(form.ActivePage(), tsUkonceni);
    EXPECT_FALSE(form.UkonceniInstall);
    EXPECT_EQ(log.Uroven(), 0);
}

const std::wstring kRestoreQuestion = L" Instalace byla přerušena. \n\r Obnovit puvodní verzi ze zálohy ? ";

std::wstring OpenFailure(const std::wstring& package)
{
    try {
        TArchiveReader reader(package, PackagePasswordBytes(kPackageFixturePassword), SystemOemCodePage());
    } catch (const std::exception& error) {
        return ExceptionMessage(error);
    }
    return L"(opened)";
}

// A package that cannot be opened is a failure of the copy, not a trap: the
// user is told which and why, and the run ends as after a stop, with the
// restore question where there is a backup.
TEST_F(InstallRunWithPackages, APackageThatCannotBeOpenedIsReportedAndTheEarlierFilesCanBeRestored)
{
    const std::wstring broken = PackageFixtureFolder() + L"broken.zip";
    const std::wstring failure = OpenFailure(broken);
    WriteFile(installFolder + L"en.txt", "previous English");
    Packages({{L"lang-en.zip", tiFenna}, {L"broken.zip", tiFenna}});
    form.UpdateVerion = true;
    TRunOutcome outcome = TRunOutcome::Completed;

    boxes = AnswerEachModal({mrOk, mrOk}, [&] { outcome = RunInstall(form, services); });

    const std::wstring report = L"Chyba při rozbalování souboru \"" + broken + L"\".\r(" + failure + L")";
    EXPECT_EQ(boxes, (std::vector<std::wstring>{report, kRestoreQuestion}));
    EXPECT_TRUE(Logged(L" !!! " + report + L" !!!"));
    EXPECT_EQ(outcome, TRunOutcome::Failed);
    EXPECT_EQ(ExitCodeFor(outcome), kExitFailed);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"stop", "start"}));
    EXPECT_EQ(form.ActivePage(), tsObnova);
    EXPECT_EQ(ReadFile(installFolder + L"en.txt"), "previous English");
    EXPECT_FALSE(Exists(installFolder + L"Norvik.INI"));
    EXPECT_EQ(log.Uroven(), 0);
}

// An entry without its stored bytes is a damaged package, not an empty file
// and a success: the user is told, the backup gives back what the package
// before it replaced, and the run ends as failed.
TEST_F(InstallRunWithPackages, AnEntryWithoutItsBytesFailsTheRunAndTheEarlierFilesComeBack)
{
    const std::wstring source = scratch.SubFolder(L"source");
    setupDat.LocalPath = source;
    WriteFile(source + L"base-plain.zip", ReadFile(PackageFixtureFolder() + L"base-plain.zip"));
    WriteFile(source + L"lang-en.zip", WithDamagedEntry(ReadFile(PackageFixtureFolder() + L"lang-en.zip"), "en.txt",
                                                        [](TEntryFields& fields) { fields.compressedSize = 0; }));
    WriteFile(installFolder + L"Norvik.exe", "previous client");
    WriteFile(installFolder + L"en.txt", "previous English");
    Packages({{L"base-plain.zip", tiFenna}, {L"lang-en.zip", tiFenna}});
    form.UpdateVerion = true;
    TRunOutcome outcome = TRunOutcome::Completed;

    boxes = AnswerEachModal({mrOk, mrOk}, [&] { outcome = RunInstall(form, services); });

    ASSERT_EQ(boxes.size(), 2u);
    const std::wstring failure = L"Chyba při rozbalování souboru \"" + source + L"lang-en.zip\".";
    EXPECT_EQ(boxes[0].rfind(failure, 0), 0u) << Utf8FromWide(boxes[0]);
    EXPECT_NE(boxes[0].find(L"en.txt"), std::wstring::npos) << Utf8FromWide(boxes[0]);
    EXPECT_EQ(boxes[1], kRestoreQuestion);
    EXPECT_EQ(outcome, TRunOutcome::Failed);
    EXPECT_EQ(ExitCodeFor(outcome), kExitFailed);
    EXPECT_EQ(form.ActivePage(), tsObnova);
    EXPECT_EQ(ReadFile(installFolder + L"Norvik.exe"), "previous client");
    EXPECT_EQ(ReadFile(installFolder + L"en.txt"), "previous English");
    EXPECT_FALSE(Exists(installFolder + L"en.txt.norvik-part"));
    EXPECT_FALSE(Exists(installFolder + L"Norvik.INI"));
}

// A folder source that lacks a selected package never ends in "success" with a
// product that lacks it; the command-line update reports a failure. The first
// run leaves files behind, so the second one has a backup to offer.
TEST_F(InstallRunWithPackages, APackageMissingFromAFolderSourceFailsTheRun)
{
    Packages({{L"lang-en.zip", tiFenna}, {L"missing.zip", tiFenna}, {L"base-plain.zip", tiFenna}});
    for (const bool update : {false, true}) {
        SCOPED_TRACE(update ? "command-line update, restore declined" : "wizard, nothing to restore");
        form.UpdateNVPR = update;
        TRunOutcome outcome = TRunOutcome::Completed;

        boxes = AnswerEachModal(update ? std::vector<int>{mrOk, mrCancel} : std::vector<int>{mrOk},
                                [&] { outcome = RunInstall(form, services); });

        ASSERT_EQ(boxes.size(), update ? 2u : 1u);
        EXPECT_EQ(boxes[0].rfind(L"Instalační balíček nebyl nalezen: \"", 0), 0u) << Utf8FromWide(boxes[0]);
        EXPECT_NE(boxes[0].find(L"missing.zip\""), std::wstring::npos) << Utf8FromWide(boxes[0]);
        if (update) {
            EXPECT_EQ(boxes[1], kRestoreQuestion);
        }
        EXPECT_EQ(outcome, TRunOutcome::Failed);
        EXPECT_EQ(ExitCodeFor(outcome), kExitFailed);
        EXPECT_FALSE(Exists(installFolder + L"Norvik.INI"));
        EXPECT_FALSE(Exists(installFolder + L"System\\Tisk.dll")) << "nothing after the missing package is unpacked";
        if (update) {
            EXPECT_TRUE(form.UkonceniInstall);
        } else {
            EXPECT_EQ(form.ActivePage(), tsLicence);
        }
    }
}

// Without its journal the run changes nothing: a file in the journal's place stops it before the backup.
TEST_F(InstallRunWithPackages, AJournalThatCannotBeStartedEndsTheRunBeforeAnyChange)
{
    WriteFile(installFolder + L"en.txt", "previous English");
    WriteFile(installFolder + L"NorvikInstall.rollback", "a file where the journal's folder goes");
    Packages({{L"lang-en.zip", tiFenna}});
    TRunOutcome outcome = TRunOutcome::Completed;

    boxes = AnswerEachModal({mrOk}, [&] { outcome = RunInstall(form, services); });

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind(L"Instalaci souborů nelze dokončit:\r", 0), 0u) << Utf8FromWide(boxes[0]);
    EXPECT_EQ(outcome, TRunOutcome::Failed);
    EXPECT_EQ(form.ActivePage(), tsLicence);
    EXPECT_EQ(ReadFile(installFolder + L"en.txt"), "previous English");
    EXPECT_FALSE(fs::exists(fs::path(installFolder + L"Backup")));
}

TEST_F(InstallRunWithPackages, InstallWithoutAnEarlierVersionLeavesTheServicesAlone)
{
    Packages({{L"lang-en.zip", tiFenna}});

    EXPECT_EQ(RunInstall(form, services), TRunOutcome::Completed);

    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(ReadFile(installFolder + L"en.txt"), "English");
    EXPECT_EQ(form.ActivePage(), tsUkonceni);
}

TEST_F(InstallRunWithPackages, FolderTextThatIsNoPathEndsTheRunBeforeAnything)
{
    form.Controls().Get<TEdit>(L"edDir").SetText(L"Norvik");
    form.UpdateVerion = true;
    Packages({{L"lang-en.zip", tiFenna}});
    TRunOutcome outcome = TRunOutcome::Completed;

    boxes = AnswerEachModal({mrOk}, [&] { outcome = RunInstall(form, services); });

    EXPECT_EQ(boxes, (std::vector<std::wstring>{L"Instalační adresář není vyplněn správně\r(\"Norvik\")"}));
    EXPECT_EQ(outcome, TRunOutcome::Failed);
    EXPECT_TRUE(form.UkonceniInstall);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(fs::exists(fs::path(installFolder)));
    EXPECT_FALSE(Logged(L"procedura RunInstallNorvik"));
    EXPECT_EQ(log.Uroven(), 0);
}

// Nothing is backed up outside the target folder's own files, System, Help and
// Zemmet: the journal alone gives back what the run changed in Data, on Yes to
// the restore question; No keeps the run's files and shows the folder page.
TEST_F(InstallRunWithPackages, WithoutABackupTheRestoreQuestionGivesBackWhatTheJournalHolds)
{
    const std::wstring data = installFolder + L"Data\\";
    Packages({{L"lang-en.zip", tiFenna, L"Data"}, {L"base-plain.zip", tiFenna, L"Data"}});
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");

        const TRunOutcome outcome = RunStoppedInCopy(data, {yes ? mrOk : mrCancel});

        EXPECT_EQ(outcome, TRunOutcome::Stopped);
        EXPECT_EQ(boxes, (std::vector<std::wstring>{DeleteQuestion(data), kRestoreQuestion}));
        EXPECT_TRUE(form.BackupNorvik.empty());
        EXPECT_EQ(form.ObnovaPrevNorvik, yes);
        EXPECT_EQ(form.ActivePage(), yes ? tsObnova : tsLicence);
        EXPECT_FALSE(form.UkonceniInstall);
        EXPECT_EQ(Exists(data + L"en.txt"), !yes);
        EXPECT_EQ(ReadFile(data + L"Norvik.exe"), "running client");
        EXPECT_FALSE(Exists(installFolder + L"Norvik.INI"));
        EXPECT_FALSE(Exists(installFolder + L"NorvikInstall.rollback"));
        if (yes) {
            EXPECT_EQ(form.Controls().Get<TLabel>(L"lblResultRecov").Caption(), Text(msgRestoreDone));
        }
        EXPECT_TRUE(calls.empty());
    }
}

// A folder that held nothing has no earlier installation to give back: no question.
TEST_F(InstallRunWithPackages, AFailedRunIntoAnEmptyFolderReturnsToTheFolderPage)
{
    CreateDirectoryW(form.AdrInstall.c_str(), nullptr);
    Packages({{L"lang-en.zip", tiFenna}, {L"missing.zip", tiFenna}});
    TRunOutcome outcome = TRunOutcome::Completed;

    boxes = AnswerEachModal({mrOk}, [&] { outcome = RunInstall(form, services); });

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind(L"Instalační balíček nebyl nalezen: \"", 0), 0u) << Utf8FromWide(boxes[0]);
    EXPECT_EQ(outcome, TRunOutcome::Failed);
    EXPECT_EQ(form.ActivePage(), tsLicence);
    EXPECT_EQ(ReadFile(installFolder + L"en.txt"), "English");
    EXPECT_FALSE(Exists(installFolder + L"NorvikInstall.rollback"));
}

// The command-line update asks nothing beyond the copy's own question: with -b
// the user's stop gives the earlier files back at once, and the exit code
// stays the stop's.
TEST_F(InstallRunWithPackages, WithoutABackupTheUpdateGivesTheEarlierFilesBackAfterTheUsersStop)
{
    WriteFile(installFolder + L"en.txt", "previous English");
    form.VypnoutBackup = true;
    form.UpdateNVPR = true;
    Packages({{L"lang-en.zip", tiFenna}, {L"base-plain.zip", tiFenna}});

    const TRunOutcome outcome = RunStoppedInCopy(installFolder, {});

    EXPECT_EQ(outcome, TRunOutcome::Stopped);
    EXPECT_EQ(ExitCodeFor(outcome), kExitUserStopped);
    EXPECT_EQ(boxes, (std::vector<std::wstring>{DeleteQuestion(installFolder)}));
    EXPECT_EQ(form.ActivePage(), tsObnova);
    EXPECT_EQ(form.Controls().Get<TLabel>(L"lblResultRecov").Caption(), Text(msgRestoreDone));
    EXPECT_EQ(ReadFile(installFolder + L"en.txt"), "previous English");
    EXPECT_EQ(ReadFile(installFolder + L"Norvik.exe"), "running client");
    EXPECT_FALSE(Exists(installFolder + L"Norvik.INI"));
    EXPECT_FALSE(fs::exists(fs::path(installFolder + L"Backup")));
    EXPECT_FALSE(Exists(installFolder + L"NorvikInstall.rollback"));
    EXPECT_EQ(Steps(), (std::vector<std::string>{"stop", "start"}));
}

TEST_F(InstallRunWithPackages, WithABackupNoClosesTheWizardAndKeepsWhatWasCopied)
{
    WriteFile(installFolder + L"en.txt", "previous English");
    Packages({{L"lang-en.zip", tiFenna}, {L"base-plain.zip", tiFenna}});

    const TRunOutcome outcome = RunStoppedInCopy(installFolder, {mrCancel});

    EXPECT_EQ(outcome, TRunOutcome::Stopped);
    EXPECT_EQ(boxes, (std::vector<std::wstring>{DeleteQuestion(installFolder), kRestoreQuestion}));
    EXPECT_FALSE(form.ObnovaPrevNorvik);
    EXPECT_TRUE(form.UkonceniInstall);
    EXPECT_NE(form.ActivePage(), tsObnova);
    EXPECT_FALSE(Logged(L"procedura RecoveryPrevNorvik"));
    EXPECT_EQ(ReadFile(installFolder + L"en.txt"), "English");
}

TEST_F(InstallRunWithPackages, WithABackupYesRestoresThePreviousFiles)
{
    WriteFile(installFolder + L"en.txt", "previous English");
    Packages({{L"lang-en.zip", tiFenna}, {L"base-plain.zip", tiFenna}});

    const TRunOutcome outcome = RunStoppedInCopy(installFolder, {mrOk});

    EXPECT_EQ(outcome, TRunOutcome::Stopped);
    EXPECT_EQ(boxes, (std::vector<std::wstring>{DeleteQuestion(installFolder), kRestoreQuestion}));
    EXPECT_TRUE(form.ObnovaPrevNorvik);
    EXPECT_FALSE(form.UkonceniInstall);
    EXPECT_EQ(form.ActivePage(), tsObnova);
    EXPECT_EQ(ReadFile(installFolder + L"en.txt"), "previous English");
    EXPECT_EQ(ReadFile(installFolder + L"Norvik.exe"), "running client");
}

// The download goes through a proxy on loopback where nobody listens, which
// refuses at once; the address needs a host name to count as a web source.
class TRefusingProxy {
public:
    TRefusingProxy() { _putenv("http_proxy=http://127.0.0.1:9"); }
    ~TRefusingProxy() { _putenv("http_proxy="); }
    TRefusingProxy(const TRefusingProxy&) = delete;
    TRefusingProxy& operator=(const TRefusingProxy&) = delete;
};

TEST_F(InstallRunWithPackages, FailedDownloadIsAFailureNotTheUsersStop)
{
    const TRefusingProxy proxy;
    setupDat.LocalPath = scratch.SubFolder(L"local");
    setupDat.InstallServer = L"http://dl.norvik.lan/pkg";
    form.UpdateNVPR = true;
    Packages({{L"missing.zip", tiFenna}, {L"lang-en.zip", tiFenna}});
    TRunOutcome outcome = TRunOutcome::Completed;

    boxes = AnswerEachModal({mrOk}, [&] { outcome = RunInstall(form, services); });

    ASSERT_EQ(boxes.size(), 1u);
    const std::wstring prefix = std::wstring(txtDownloadErrorPrefix) + L"http://dl.norvik.lan/pkg/missing.zip";
    EXPECT_EQ(boxes[0].substr(0, prefix.size()), prefix) << Utf8FromWide(boxes[0]);
    EXPECT_EQ(outcome, TRunOutcome::Failed);
    EXPECT_EQ(ExitCodeFor(outcome), kExitFailed);
    EXPECT_FALSE(Exists(installFolder + L"en.txt")) << "the run stops before the next package";
    EXPECT_FALSE(Exists(installFolder + L"Norvik.INI"));
    EXPECT_EQ(Steps(), (std::vector<std::string>{"stop", "start"}));
}
}
