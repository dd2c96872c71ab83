// The recovery page: the previous installation restored from the backup.
#include "log/InstallLog.h"
#include "wizard/FInstall.h"
#include "wizard/WizardRows.h"

namespace {
// Lays out two panels that start at the same point, 64, 48, one for the running restore and one
// for its result, and shows the page. They overlap, so one has to be hidden while the other is
// read; the show handler does not switch them. Child bounds count from the panel: a top of 36 lies
// at 84 on the page.
const TControlRow rows[] = {
    {L"pnlRecovProgr", TControlKind::Panel, L"tsObnova", {64, 48, 720, 160}, TAlign::None, noCaptionKey},
    {L"lblRecovery", TControlKind::Label, L"pnlRecovProgr", {0, 0, 656, 24}, TAlign::None, msgRestoringFromBackup},
    {L"lblFileNameRecov", TControlKind::Label, L"pnlRecovProgr", {0, 36, 656, 60}, TAlign::None, msgFileNameLabel},
    {L"ProgressBarRecov", TControlKind::ProgressBar, L"pnlRecovProgr", {0, 68, 656, 90}, TAlign::None,
     noCaptionKey},
    {L"pnlRecovResult", TControlKind::Panel, L"tsObnova", {64, 48, 720, 200}, TAlign::None, noCaptionKey},
    {L"lblResultRecov", TControlKind::Label, L"pnlRecovResult", {0, 0, 656, 120}, TAlign::None,
     msgRestoreFromBackupDone},
};
}

std::span<const TControlRow> tsObnovaRows()
{
    return rows;
}

void TFInstall::tsObnovaShow()
{
    LogProcedure log(L"tsObnovaShow");
    // The empty set asks for no button at all, so the bar offers no way off this page.
    VisibleButton({});
    Language();
    SetPageTitle(tsObnova);
    ShowOnScreen();
    AktivujControl(tsObnova);
}
