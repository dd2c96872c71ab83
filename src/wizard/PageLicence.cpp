// The folder page: where the product goes, and what is installed there already.
#include "log/InstallLog.h"
#include "ui/DirectoryDialog.h"
#include "ui/Edit.h"
#include "wizard/FInstall.h"
#include "wizard/WizardRows.h"

namespace {
// Sets up the folder page and keeps its state in step with the chosen folder. A folder picked in
// the dialog goes into edDir as text, just as a typed one does, and the change handler then runs
// KontrolaVerze before it updates the Next button.
const TControlRow rows[] = {
    {L"lblInstallDirectory", TControlKind::Label, L"tsLicence", {64, 48, 700, 72}, TAlign::None, msgInstallFolderLabel},
    {L"edDir", TControlKind::Edit, L"tsLicence", {64, 76, 644, 102}, TAlign::None, noCaptionKey},
    {L"ColorButton2", TControlKind::Button, L"tsLicence", {652, 75, 700, 103}, TAlign::None, noCaptionKey},
    {L"lblVersioInfo", TControlKind::Label, L"tsLicence", {64, 132, 700, 156}, TAlign::None, msgSystemFoundInFolder},
    {L"lblVerze", TControlKind::Label, L"tsLicence", {64, 160, 700, 184}, TAlign::None, noCaptionKey},
    {L"lblErrorDirVer", TControlKind::Label, L"tsLicence", {64, 200, 700, 260}, TAlign::None, noCaptionKey},
};
}

std::span<const TControlRow> tsLicenceRows()
{
    return rows;
}

void TFInstall::tsLicenceShow()
{
    LogProcedure log(L"tsLicenceShow");
    ShowLogos(true);
    Language();
    SetPageTitle(tsLicence);
    ShowButtons(tsLicence, 0);
    ShowOnScreen();
    AktivujControl(tsLicence);
}

// Follows every keystroke, and every text set by the program.
void TFInstall::edtDir1Change()
{
    // The text can also change while a page other than these two is up, and then both the version
    // check and the button update are skipped. The active page is passed on, so on tsJazyk it is
    // that page's button that follows.
    const TWizardPage page = ActivePage();
    if (page != tsJazyk && page != tsLicence) return;
    KontrolaVerze();
    UpdateNextButton(page);
}

void TFInstall::Button2Click()
{
    LogProcedure log(L"Button2Click");
    TDirectoryDialogNv dialog(Handle());
    // A cancelled dialog leaves the folder in edDir as it was.
    if (dialog.Execute()) Control<TEdit>(L"edDir").SetText(dialog.DirName);
}
