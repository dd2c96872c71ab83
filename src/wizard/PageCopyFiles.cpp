// The copy page: the packages unpacked into the target folder.
#include "base/ProcessState.h"
#include "log/InstallLog.h"
#include "setupdat/SetupDat.h"
#include "ui/ProgressBar.h"
#include "wizard/FInstall.h"
#include "wizard/WizardRows.h"

namespace {
// Two pairs of a label above its bar, first the overall progress, then the single file. The
// numbers are left, top, right and bottom within the tab sheet.
const TControlRow rows[] = {
    {L"lblInstallNorvik", TControlKind::Label, L"tsCopyFiles", {64, 48, 720, 72}, TAlign::None, msgInstallingToFolder},
    {L"lblSumaryInstall", TControlKind::Label, L"tsCopyFiles", {64, 92, 720, 116}, TAlign::None, msgOverallProgress},
    {L"ProgressCopyInstall", TControlKind::ProgressBar, L"tsCopyFiles", {64, 120, 720, 142}, TAlign::None,
     noCaptionKey},
    {L"lblCopyFile", TControlKind::Label, L"tsCopyFiles", {64, 162, 720, 186}, TAlign::None, msgCopyingFile},
    {L"ProgressCopyFile", TControlKind::ProgressBar, L"tsCopyFiles", {64, 190, 720, 212}, TAlign::None,
     noCaptionKey},
};
}

std::span<const TControlRow> tsCopyFilesRows()
{
    return rows;
}

// Prepares the page before copying; it starts no unpacking itself.
void TFInstall::tsCopyFilesShow()
{
    LogProcedure log(L"tsCopyFilesShow");
    // Clears an earlier stop request, which would otherwise still be set when this page begins.
    StopRequested = false;
    Language();
    ShowButtons(tsCopyFiles, 0);
    // The overall bar says something only when there is more than one package.
    Control<TProgressBar>(L"ProgressCopyInstall").SetVisible(SetupDat && SetupDat->ZipFiles.size() > 1);
    // Comes after the buttons and the overall bar are settled, so that the page appears in its
    // final state.
    ShowOnScreen();
    AktivujControl(tsCopyFiles);
}
