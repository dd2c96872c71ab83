/*
 * Connects the local and network server pages with the setup data. Detection and search fill the
 * combo boxes; CommitDatabase later reads the selected server and the database name from the page
 * and stores them in SetupDat. The commit functions show their own error and return false when the
 * input is refused.
 */
#include "sql/SqlPages.h"

#include "base/ProcessState.h"
#include "base/text/Messages.h"
#include "log/InstallLog.h"
#include "setupdat/SetupDat.h"
#include "sql/DatabaseName.h"
#include "sql/LocalInstanceNames.h"
#include "sql/LocalInstances.h"
#include "sql/NetworkServers.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/MessageDlg.h"
#include "ui/RadioGroup.h"
#include "wizard/FInstall.h"

#include <windows.h>

namespace {
template <typename T>
T& Get(const TFInstall& form, const wchar_t* name)
{
    return form.Controls().Get<T>(name);
}

// Refuses a typed name with its message; true when it may be stored.
bool AcceptDatabaseName(const std::wstring& name)
{
    switch (CheckDatabaseName(name)) {
    case TDatabaseNameCheck::Accepted: return true;
    case TDatabaseNameCheck::Empty: ShowError(Text(msgDatabaseNameEmpty)); return false;
    case TDatabaseNameCheck::Invalid: ShowError(Text(msgDatabaseNameInvalid)); return false;
    }
    return false;
}

// The wizard takes no clicks while the search pumps its messages, so that no
// second search or page change starts inside the first.
class TInputBlocked {
public:
    // EnableWindow returns nonzero when the window was already disabled, so the negation records
    // that it was enabled before.
    explicit TInputBlocked(HWND window)
        : window_(window), focus_(GetFocus()), wasEnabled_(!EnableWindow(window, FALSE))
    {
    }
    ~TInputBlocked()
    {
        // The window must be enabled before the focus is set, since a disabled one cannot take it.
        // A window that was disabled beforehand stays so.
        if (wasEnabled_) EnableWindow(window_, TRUE);
        // Disabling the window took the focus from its control; the user finds it where it was.
        if (focus_ && IsChild(window_, focus_) && IsWindowVisible(focus_)) SetFocus(focus_);
    }
    TInputBlocked(const TInputBlocked&) = delete;
    TInputBlocked& operator=(const TInputBlocked&) = delete;

private:
    HWND window_;
    // Declared before wasEnabled_ because members are initialized in this order: the focus must be
    // read before EnableWindow takes it away.
    HWND focus_;
    bool wasEnabled_;
};

bool CommitLocal(TFInstall& form)
{
    const auto& servers = Get<TComboBox>(form, L"cmbSQLServers");
    if (servers.ItemIndex() < 0) {
        ShowError(Text(msgSqlServerNotChosenOrInstalled));
        return false;
    }
    bool accepted = true;
    const std::wstring typed = Get<TEdit>(form, L"edDBName").Text();
    // Install types from tiNorvikDemo upward store the typed name without checking it.
    if (form.InstallType() >= tiNorvikDemo) {
        SetupDat->DBName = typed;
    } else if (Get<TRadioGroup>(form, L"rgVolbaDB").ItemIndex() == 1) {
        accepted = AcceptDatabaseName(typed);
        if (accepted) SetupDat->DBName = typed;
    }
    // The preset database (item 0) keeps the description's name.
    SetupDat->SQLServerName = servers.Item(servers.ItemIndex());
    return accepted;
}

bool CommitNetwork(TFInstall& form)
{
    const auto& servers = Get<TComboBox>(form, L"cmbMSSQLNetList");
    if (servers.ItemIndex() < 0) {
        ShowError(Text(msgSqlServerNotChosen));
        return false;
    }
    const std::wstring typed = Get<TEdit>(form, L"edtNetDBName").Text();
    // Checked before anything is stored, so a refused name leaves both the server and the database
    // name in SetupDat unchanged.
    if (!AcceptDatabaseName(typed)) return false;
    SetupDat->SQLServerName = servers.Item(servers.ItemIndex());
    SetupDat->DBName = typed;
    return true;
}
}

bool DetectMSSQLLocal(TFInstall& form)
{
    LogProcedure log(L"DetectMSSQLLocal");
    std::vector<std::wstring> entries;
    GetLocalMSSQLInstances(entries);
    auto& servers = Get<TComboBox>(form, L"cmbSQLServers");
    servers.ClearItems();
    for (const std::wstring& entry : entries) servers.AddItem(entry);
    // The index found in entries is also valid in the combo box, which was just filled in the same
    // order.
    const int norvik = NorvikPreselection(entries);
    // Without a match nothing is selected here, and CommitLocal refuses to go on while no server
    // is selected.
    if (norvik >= 0) servers.SetItemIndex(norvik);
    return !entries.empty();
}

void FillMSSQLNetList(TFInstall& form)
{
    // The search fills a separate vector, so if it throws, the combo box keeps its previous
    // entries. The inner block gives the window its input back before the new ones are added.
    std::vector<std::wstring> found;
    {
        const TInputBlocked blocked(form.Handle());
        GetNetworkMSSQLServers(found);
    }
    auto& servers = Get<TComboBox>(form, L"cmbMSSQLNetList");
    servers.ClearItems();
    for (const std::wstring& server : found) servers.AddItem(server);
}

bool CommitDatabase(TFInstall& form, TWizardPage page)
{
    // Both commit functions use SetupDat without testing it, so this check must come first.
    if (!SetupDat) return false;
    if (page == tsSQL) return CommitLocal(form);
    if (page == tsSQLNet) return CommitNetwork(form);
    return false;
}
