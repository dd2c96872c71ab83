// The folder page's checks: a folder path, the version installed there, and room to install.
#include "base/ProcessState.h"
#include "base/TempFolder.h"
#include "log/InstallLog.h"
#include "setupdat/SetupDat.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/MessageDlg.h"
#include "wizard/FInstall.h"
#include "wizard/FolderSpace.h"
#include "wizard/InfoInstall.h"
#include "wizard/TargetFolder.h"

namespace {
// Any colour but Green gives red, None included. None comes only with an empty error text, and the
// label is hidden then.
COLORREF ColourOf(TVerdictColour colour)
{
    return colour == TVerdictColour::Green ? RGB(0, 128, 0) : RGB(255, 0, 0);
}
}

bool TFInstall::KontrolaCesty()
{
    return ::KontrolaCesty(Control<TEdit>(L"edDir").Text());
}

bool TFInstall::KontrolaVerze()
{
    // Clearing and repainting both labels before the folder is read keeps the verdict on the
    // former text off the screen meanwhile.
    LogProcedure log(L"KontrolaVerze");
    auto& errorText = Control<TLabel>(L"lblErrorDirVer");
    auto& version = Control<TLabel>(L"lblVerze");
    errorText.SetCaption(L"");
    version.SetCaption(L"");
    errorText.Repaint();
    version.Repaint();
    Control<TLabel>(L"lblVersioInfo").SetVisible(false);

    // Stays empty when the text is no folder path, which the check below reports as an invalid
    // folder. Without SetupDat the offered version is empty, so any version text found counts as
    // newer and is refused.
    std::optional<TInstallFound> found;
    if (KontrolaCesty()) found = TInfoInstall(Control<TEdit>(L"edDir").Text()).Found();
    const TVersionCheck check = ::KontrolaVerze(found, SetupDat ? SetupDat->VerzeExe : L"");

    FCheckErrors = check.errors;
    UpdateVerion = check.updateVerion;
    TFont font = errorText.Font();
    font.SetColor(ColourOf(check.colour));
    errorText.SetFont(font);
    errorText.SetCaption(check.errorText);
    errorText.SetVisible(!check.errorText.empty());
    version.SetCaption(check.versionText);
    version.SetVisible(!check.versionText.empty());
    Control<TLabel>(L"lblVersioInfo").SetVisible(version.Visible());

    if (ActivePage() == tsLicence && check.setsButtonBar) {
        VisibleButton({btvNext});
        for (const wchar_t* button : {L"btnNext", L"btnUpdate"}) Control<TButton>(button).SetEnabled(check.Passed());
    }
    return check.Passed();
}

bool TFInstall::KontrolaAdresare()
{
    LogProcedure log(L"KontrolaAdresare");
    auto& folder = Control<TEdit>(L"edDir");
    // The trimmed text goes back into the field first, so the path check, the message and the
    // folder check work on the same text.
    folder.SetText(TrimmedFolderText(folder.Text()));
    const std::wstring folderText = folder.Text();
    if (!KontrolaCesty()) {
        ShowError(InvalidFolderMessage(folderText));
        return false;
    }
    const TTargetFolderCheck check = CheckTargetFolder(folderText, SetupDat ? SetupDat->MinDiskFree : 0,
                                                       TempFolderPath());
    // Both folders are taken over before the verdict is looked at, so a refused folder may change
    // them too.
    if (check.adrInstall) AdrInstall = *check.adrInstall;
    if (check.workingTempFolder) WorkingTempFolder = *check.workingTempFolder;
    if (!check.errorMessage.empty()) ShowError(check.errorMessage);
    // Without the hook the folder check alone decides. With it, a false answer refuses a folder
    // that had passed.
    if (!check.accepted || !hooks_.InterruptedRun) return check.accepted;
    const TWizardPage page = ActivePage();
    if (!hooks_.InterruptedRun(*this)) return false;
    // Back from the recovery page, with the version that the folder holds now.
    ActivatePage(page);
    // Only the side effects matter here: the labels and UpdateVerion, which btnNextClick reads
    // again afterwards.
    KontrolaVerze();
    return true;
}
