// The network SQL Server page: a server found on the network and the database.
#include "log/InstallLog.h"
#include "setupdat/SetupDat.h"
#include "base/ProcessState.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Panel.h"
#include "ui/RadioGroup.h"
#include "wizard/FInstall.h"
#include "wizard/WizardRows.h"

namespace {
// Prepares the choice of a network SQL Server and its database. Both the first showing and the
// reload button go through DetectMSSQLNet, which runs the application's hook, selects the first
// server and then sets the buttons again.
const TControlRow rows[] = {
    {L"labTSQLNetFind", TControlKind::Label, L"tsSQLNet", {64, 40, 720, 64}, TAlign::None, msgNetworkSqlHint},
    {L"cmbMSSQLNetList", TControlKind::EditableComboBox, L"tsSQLNet", {64, 68, 464, 94}, TAlign::None, noCaptionKey},
    {L"btnZnovuNacist", TControlKind::Button, L"tsSQLNet", {476, 64, 616, 98}, TAlign::None, msgReload},
    {L"lblVolbaDBNet", TControlKind::Label, L"tsSQLNet", {64, 124, 720, 148}, TAlign::None, msgDatabaseChoice},
    {L"rgVolbaDBNet", TControlKind::RadioGroup, L"tsSQLNet", {64, 152, 720, 222}, TAlign::None, noCaptionKey},
    {L"pnlDBNetName", TControlKind::Panel, L"tsSQLNet", {64, 236, 464, 300}, TAlign::None, noCaptionKey},
    {L"lblNameDBNet", TControlKind::Label, L"pnlDBNetName", {0, 0, 400, 24}, TAlign::None, msgDatabaseNameLabel},
    {L"edtNetDBName", TControlKind::Edit, L"pnlDBNetName", {0, 28, 300, 54}, TAlign::None, noCaptionKey},
};
}

std::span<const TControlRow> tsSQLNetRows()
{
    return rows;
}

void TFInstall::tsSQLNetShow()
{
    LogProcedure log(L"tsSQLNetShow");
    Language();
    // The two Fenna types propose DBNameFenna, and every other type DBNamePradel. The text is set
    // at each showing, so a name typed earlier is replaced.
    const bool fenna = FInstallType == tiFenna || FInstallType == tiFennaUpdate;
    Control<TEdit>(L"edtNetDBName").SetText(fenna ? SetupDat->DBNameFenna : SetupDat->DBNamePradel);
    SetPageTitle(tsSQLNet);
    ShowButtons(tsSQLNet, 0);
    ShowOnScreen();
    AktivujControl(tsSQLNet);
    // Comes last so that the page is set up before the search starts; the buttons set above hold
    // only until it ends.
    DetectMSSQLNet();
}

void TFInstall::DetectMSSQLNet()
{
    if (hooks_.DetectMSSQLNet) hooks_.DetectMSSQLNet(*this);
    auto& servers = Control<TComboBox>(L"cmbMSSQLNetList");
    // Each detection puts the selection back on the first server, also after a reload, whatever
    // was chosen before. An empty list is left alone.
    if (servers.ItemCount() > 0) servers.SetItemIndex(0);
    // Must follow the selection, so that the bar is worked out from the new list.
    ShowButtons(tsSQLNet, 0);
}

void TFInstall::btnZnovuNacistClick()
{
    LogProcedure log(L"ColorButton1Click");
    DetectMSSQLNet();
}

void TFInstall::rgVolbaDBNetClick()
{
    // From tiPradel upward in the enumeration the name is always shown, whatever the radio item;
    // below it, only item 1 shows it.
    Control<TPanel>(L"pnlDBNetName").SetVisible(FInstallType >= tiPradel ||
                                                Control<TRadioGroup>(L"rgVolbaDBNet").ItemIndex() == 1);
}

void TFInstall::cmbMSSQLNetListChange()
{
    LogProcedure log(L"cmbMSSQLNetListChange");
    const auto& servers = Control<TComboBox>(L"cmbMSSQLNetList");
    // The install button needs a selected item: an empty list or an index of -1 leaves only the
    // way back.
    if (servers.ItemCount() > 0 && servers.ItemIndex() >= 0)
        VisibleButton({btvPrevious, btvInstall});
    else
        VisibleButton({btvPrevious});
}
