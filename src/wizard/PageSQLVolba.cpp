// The SQL Server choice page: an existing local server, a new one, or one on the network.
#include "ui/ComboBox.h"
#include "ui/RadioButton.h"
#include "wizard/FInstall.h"
#include "wizard/WizardRows.h"

namespace {
// Offers three sources of a SQL Server and turns the checked radio button into a TSqlChoice.
// Showing the page detects local servers first, and their number decides which choice is proposed.
const TControlRow rows[] = {
    {L"lblPopisSQL", TControlKind::Label, L"tsSQLVolba", {64, 40, 720, 130}, TAlign::None, msgSqlIntro},
    {L"rbExistMSSQL", TControlKind::RadioButton, L"tsSQLVolba", {64, 150, 720, 180}, TAlign::None, msgSqlOptionLocal},
    {L"rbNewMSSQL", TControlKind::RadioButton, L"tsSQLVolba", {64, 190, 720, 220}, TAlign::None, msgSqlOptionNew},
    {L"rbNetMSSQL", TControlKind::RadioButton, L"tsSQLVolba", {64, 230, 720, 260}, TAlign::None,
     msgSqlOptionNetwork},
};
}

std::span<const TControlRow> tsSQLVolbaRows()
{
    return rows;
}

TSqlChoice TFInstall::SqlChoice() const
{
    // The buttons are asked in turn and the first checked one wins; None means that the page has
    // had no choice yet.
    if (Control<TRadioButton>(L"rbExistMSSQL").Checked()) return TSqlChoice::ExistingLocal;
    if (Control<TRadioButton>(L"rbNewMSSQL").Checked()) return TSqlChoice::NewServer;
    if (Control<TRadioButton>(L"rbNetMSSQL").Checked()) return TSqlChoice::Network;
    return TSqlChoice::None;
}

bool TFInstall::DetectMSSQLLocal()
{
    // Without a hook the answer is false, the same as when the hook itself returns false.
    return hooks_.DetectMSSQLLocal && hooks_.DetectMSSQLLocal(*this);
}

void TFInstall::tsSQLVolbaShow()
{
    // Has to run before the items of cmbSQLServers are counted below. Its result is not used; the
    // count decides.
    DetectMSSQLLocal();
    // A choice already made is kept when the user comes back. Otherwise, with 0 local servers the
    // existing-server button is disabled and the new server is checked; with 1 or more the
    // existing one is checked.
    if (SqlChoice() == TSqlChoice::None) {
        const bool localFound = Control<TComboBox>(L"cmbSQLServers").ItemCount() > 0;
        auto& existing = Control<TRadioButton>(L"rbExistMSSQL");
        existing.SetEnabled(localFound);
        (localFound ? existing : Control<TRadioButton>(L"rbNewMSSQL")).SetChecked(true);
    }
    ShowButtons(tsSQLVolba, 0);
    ShowOnScreen();
    AktivujControl(tsSQLVolba);
}

void TFInstall::rbExistMSSQLClick()
{
    UpdateNextButton(ActivePage());
}
