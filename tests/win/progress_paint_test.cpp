// The copy and backup pages of a shown wizard while 2,000 small files go by:
// how often their labels, bars and the page itself change and paint (counted
// where both reach the controls), what the last paint showed, and how many
// folders the copy asked the system to make.
#include "base/ProcessState.h"
#include "base/text/Messages.h"
#include "engine/BackupPreviousNorvik.h"
#include "engine/BackupView.h"
#include "engine/CopyFiles.h"
#include "engine/CopyView.h"
#include "log/InstallLog.h"
#include "setupdat/ScratchFolder.h"
#include "setupdat/SetupDat.h"
#include "support/CountedImport.h"
#include "support/PackageRun.h"
#include "support/PaintRecord.h"
#include "support/TestFiles.h"
#include "ui/Label.h"
#include "ui/PaintPacer.h"
#include "ui/ProgressBar.h"
#include "wizard/FInstall.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

constexpr int kSmallFiles = 2000;
// Help, Sestavy and the twenty module folders of small-files.zip.
constexpr int kSmallFileFolders = 22;

// The most paints a control may make in a run of that many milliseconds: one
// an interval, the first at once, and one the pacer's end adds.
int PaintsAllowedIn(ULONGLONG milliseconds)
{
    return int(milliseconds / TPaintPacer::kInterval) + 2;
}

int folderCalls = 0;
TPatchedImport* createDirectory = nullptr;

BOOL WINAPI CountedCreateDirectory(const wchar_t* path, SECURITY_ATTRIBUTES* security)
{
    ++folderCalls;
    return reinterpret_cast<decltype(&CreateDirectoryW)>(createDirectory->Original())(path, security);
}

class ProgressPaintWithPackages : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(BeginPackageRun(setupDat, log, form, scratch));
        form.SetInstallType(tiPradel);
        form.SetOfInstallTypeFiles = {tiFenna, tiPradel};
        // The installation that the update replaces file by file.
        fs::copy(fs::path(PackageFixtureFolder() + L"small-files-tree"), fs::path(form.AdrInstall),
                 fs::copy_options::recursive);
    }
    void TearDown() override { EndPackageRun(); }

    void ShowPage(TWizardPage page)
    {
        form.Show();
        form.ActivatePage(page);
        UpdateWindow(form.Handle());
    }

    template <typename T>
    T& Control(const wchar_t* name)
    {
        return form.Controls().Get<T>(name);
    }

    TSetupDat setupDat;
    TInstallLog log;
    TFInstall form{{}, {}};
    TScratchFolder scratch{"norvik-paint-"};
};

TEST_F(ProgressPaintWithPackages, AnUpdateOfThousandsOfFilesPaintsTheCopyPageByTimeAndShowsItsEnd)
{
    setupDat.ZipFiles = {{L"small-files.zip", tiFenna, L""}, {L"pradel.zip", tiPradel, L""}};
    ShowPage(tsCopyFiles);
    TLabel& status = Control<TLabel>(L"lblCopyFile");
    TProgressBar& packageBar = Control<TProgressBar>(L"ProgressCopyFile");
    TProgressBar& overallBar = Control<TProgressBar>(L"ProgressCopyInstall");
    ASSERT_TRUE(IsWindowVisible(status.Handle()) && IsWindowVisible(overallBar.Handle()));
    TPaintRecord statusPaints(status), packagePaints(packageBar), overallPaints(overallBar),
        pagePaints(Control<TControl>(L"tsCopyFiles"));
    TPatchedImport counted(L"kernel32.dll", "CreateDirectoryW", reinterpret_cast<void*>(&CountedCreateDirectory));
    ASSERT_TRUE(counted.Patched());
    createDirectory = &counted;
    folderCalls = 0;

    const ULONGLONG started = GetTickCount64();
    bool copied = false;
    {
        TFormCopyView view(form);
        copied = CopyFiles(form, view);
    }
    const ULONGLONG took = GetTickCount64() - started;
    createDirectory = nullptr;
    ASSERT_TRUE(copied);
    EXPECT_EQ(ReadFile(form.AdrInstall + L"\\Help\\Sestavy\\Modul19\\Sestava1999.txt"),
              ReadFile(PackageFixtureFolder() + L"small-files-tree\\Help\\Sestavy\\Modul19\\Sestava1999.txt"));

    // Every file still reaches the log and the controls' values.
    EXPECT_EQ(std::count_if(log.Log().begin(), log.Log().end(),
                            [](const std::wstring& line) {
                                return line.find(Text(msgExtractArchive)) != std::wstring::npos && line.ends_with(L".txt");
                            }),
              kSmallFiles + 1);
    EXPECT_EQ(packageBar.Position(), packageBar.Max());
    EXPECT_EQ(overallBar.Position(), 2);

    for (const TPaintRecord* record : {&statusPaints, &packagePaints, &overallPaints}) {
        EXPECT_GT(record->paints, 0);
        EXPECT_LE(record->paints, PaintsAllowedIn(took)) << "in " << took << " ms";
        // Starting the package bar again goes through the pacer too.
        EXPECT_LE(record->changes, PaintsAllowedIn(took)) << "in " << took << " ms";
    }
    EXPECT_LE(pagePaints.paints, 1) << "a change repaints its control, not the page";
    // What the last paints showed is where the run ended.
    EXPECT_EQ(statusPaints.paintedText, status.Caption());
    EXPECT_EQ(statusPaints.paintedText, L"Rozbaluji soubor \"pradel.zip\" ( pradel.txt )");
    EXPECT_EQ(packagePaints.paintedPosition, packageBar.Max());
    EXPECT_EQ(overallPaints.paintedPosition, 2);

    // Each folder is made or found once, not walked from the drive root for each file.
    const int installFolderLevels = int(std::count(form.AdrInstall.begin(), form.AdrInstall.end(), L'\\'));
    EXPECT_LE(folderCalls, installFolderLevels + kSmallFileFolders);
}

TEST_F(ProgressPaintWithPackages, ABackupOfThousandsOfFilesPaintsItsPageByTimeAndEndsCleared)
{
    ShowPage(tsZaloha);
    TLabel& fileName = Control<TLabel>(L"lblFileName");
    TProgressBar& bar = Control<TProgressBar>(L"ProgressBackup");
    ASSERT_TRUE(IsWindowVisible(fileName.Handle()) && IsWindowVisible(bar.Handle()));
    TPaintRecord namePaints(fileName), barPaints(bar), pagePaints(Control<TControl>(L"tsZaloha"));

    const ULONGLONG started = GetTickCount64();
    bool saved = false;
    {
        TFormBackupView view(form);
        saved = BackUpPreviousNorvik(form, view);
    }
    const ULONGLONG took = GetTickCount64() - started;
    ASSERT_TRUE(saved);

    EXPECT_EQ(std::count_if(log.Log().begin(), log.Log().end(),
                            [](const std::wstring& line) { return line.find(Text(msgAddFileToArchive)) != std::wstring::npos; }),
              kSmallFiles);
    for (const TPaintRecord* record : {&namePaints, &barPaints}) {
        EXPECT_GT(record->paints, 0);
        EXPECT_LE(record->paints, PaintsAllowedIn(took)) << "in " << took << " ms";
        EXPECT_LE(record->changes, PaintsAllowedIn(took)) << "in " << took << " ms";
    }
    EXPECT_LE(pagePaints.paints, 1);
    // The step clears its page however it ended, and that is what shows.
    EXPECT_EQ(namePaints.paintedText, L"");
    EXPECT_EQ(barPaints.paintedPosition, 0);
}
}
