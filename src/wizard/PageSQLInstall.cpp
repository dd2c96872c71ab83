// The page that installs a new SQL Server from the offered variants.
#include "log/InstallLog.h"
#include "wizard/FInstall.h"
#include "wizard/WizardRows.h"

namespace {
// btnInstallMSSQL takes part in no step; it keeps its caption in every language.
const TControlRow rows[] = {
    {L"lblInstanceMSSQL", TControlKind::Label, L"tsSQLInstall", {64, 40, 720, 64}, TAlign::None,
     msgSqlVersionsAvailable},
    {L"cmbMSSQLInstallINI", TControlKind::ComboBox, L"tsSQLInstall", {64, 68, 520, 94}, TAlign::None, noCaptionKey},
    {L"lblInstanceMSSQLError", TControlKind::Label, L"tsSQLInstall", {64, 102, 720, 150}, TAlign::None, noCaptionKey},
    {L"btnInstallMSSQL", TControlKind::Button, L"tsSQLInstall", {64, 160, 400, 194}, TAlign::None,
     msgInstallChosenSqlVersion},
    {L"PnlDownLoad", TControlKind::Panel, L"tsSQLInstall", {64, 210, 720, 290}, TAlign::None, noCaptionKey},
    {L"lblDownload", TControlKind::Label, L"PnlDownLoad", {0, 0, 656, 24}, TAlign::None,
     msgDownloadingChosenSqlVersion},
    {L"ProgressDownload", TControlKind::ProgressBar, L"PnlDownLoad", {0, 32, 656, 54}, TAlign::None, noCaptionKey},
};
}

std::span<const TControlRow> tsSQLInstallRows()
{
    return rows;
}

void TFInstall::tsSQLInstallShow()
{
    // The list of versions is not requested here: GetMSSQLInstallINI is a separate call.
    LogProcedure log(L"tsSQLInstallShow");
    Language();
    SetPageTitle(tsSQLInstall);
    ShowButtons(tsSQLInstall, 0, true);
    ShowOnScreen();
    AktivujControl(tsSQLInstall);
}

void TFInstall::GetMSSQLInstallINI()
{
    // The work belongs to a hook handed in by the application. With no hook set the call does
    // nothing, and no caller is told.
    if (hooks_.GetMSSQLInstallINI) hooks_.GetMSSQLInstallINI(*this);
}

// Returns true only when a hook is set and reports success. A missing hook therefore counts as a
// failed installation, not as a step to pass over.
bool TFInstall::InstallSqlServer()
{
    // The bar is switched to state 1 before the hook starts, as the hook runs to its end inside
    // this call. Nothing here switches it back to the 0 used when the page is shown.
    ShowButtons(tsSQLInstall, 1);
    return hooks_.InstallMSSQL && hooks_.InstallMSSQL(*this);
}
