// The local SQL Server page: an instance of this computer and the database.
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
// Prepares the choice of a local SQL Server and its database. Showing the page first detects the
// servers, then proposes a server and a database name that depend on FInstallType, and last
// decides whether the name field is visible.
const TControlRow rows[] = {
    {L"lblLocalMSSQL", TControlKind::Label, L"tsSQL", {64, 40, 720, 64}, TAlign::None, msgChooseExistingSqlServer},
    {L"cmbSQLServers", TControlKind::ComboBox, L"tsSQL", {64, 68, 464, 94}, TAlign::None, noCaptionKey},
    {L"lblVolbaDB", TControlKind::Label, L"tsSQL", {64, 124, 720, 148}, TAlign::None, msgDatabaseChoice},
    {L"rgVolbaDB", TControlKind::RadioGroup, L"tsSQL", {64, 152, 720, 222}, TAlign::None, noCaptionKey},
    {L"pnlDBName", TControlKind::Panel, L"tsSQL", {64, 236, 464, 300}, TAlign::None, noCaptionKey},
    {L"lblDBName", TControlKind::Label, L"pnlDBName", {0, 0, 400, 24}, TAlign::None, msgDatabaseNameLabel},
    {L"edDBName", TControlKind::Edit, L"pnlDBName", {0, 28, 300, 54}, TAlign::None, noCaptionKey},
};
}

std::span<const TControlRow> tsSQLRows()
{
    return rows;
}

void TFInstall::tsSQLShow()
{
    LogProcedure log(L"tsSQLShow");
    DetectMSSQLLocal();
    Language();
    SetPageTitle(tsSQL);
    auto& servers = Control<TComboBox>(L"cmbSQLServers");
    // Only a missing selection is filled in, so a server chosen earlier stays chosen; an empty
    // list is left without one.
    if (servers.ItemCount() > 0 && servers.ItemIndex() < 0) servers.SetItemIndex(0);
    auto& databaseName = Control<TEdit>(L"edDBName");
    if (FInstallType == tiFenna || FInstallType == tiFennaUpdate) {
        databaseName.SetText(SetupDat->DBNameFenna);
        // Item 0 stands for the case where the default name equals DBName; with any other default,
        // item 1 is chosen, which also opens the name field.
        Control<TRadioGroup>(L"rgVolbaDB").SetItemIndex(SetupDat->DefaultDBName() == SetupDat->DBName ? 0 : 1);
    } else {
        databaseName.SetText(SetupDat->DBNamePradel);
    }
    ShowButtons(tsSQL, 0);
    ShowOnScreen();
    AktivujControl(tsSQL);
    // Called directly because the panel's visibility depends on the type and the item, and either
    // may have changed since the page was last shown.
    rgVolbaDBClick();
}

void TFInstall::rgVolbaDBClick()
{
    // From tiNorvikDemo upward in the enumeration the name is always shown; below it, only item 1
    // shows it.
    Control<TPanel>(L"pnlDBName").SetVisible(FInstallType >= tiNorvikDemo ||
                                             Control<TRadioGroup>(L"rgVolbaDB").ItemIndex() == 1);
}

void TFInstall::cmbSQLServersChange()
{
    LogProcedure log(L"cmbSQLServersChange");
    ShowButtons(ActivePage(), 0);
}
