/*
 * Collects the servers reported by the network search while a wait window shows the growing count.
 * The search calls back once to report a server and once to pump messages, so other window
 * handlers can run before this function returns.
 */
#include "sql/NetworkServers.h"

#include "base/text/Messages.h"
#include "sql/SsrpSearch.h"
#include "ui/Application.h"
#include "ui/MessageDlg.h"
#include "wizard/MessageText.h"

namespace {
struct TWaitWindow {
    TWaitWindow() { ShowWait(Text(msgSearchingNetworkSql), L"", L""); }
    ~TWaitWindow() { CloseWait(); }
    TWaitWindow(const TWaitWindow&) = delete;
    TWaitWindow& operator=(const TWaitWindow&) = delete;
};
}

void GetNetworkMSSQLServers(std::vector<std::wstring>& list)
{
    const TWaitWindow wait;
    list.clear();
    SearchSqlServers(
        [&](const std::wstring& server) {
            list.push_back(server);
            UpdateWait(WithArgument(Text(msgSearchingNetworkSqlFound), std::to_wstring(list.size())), L"");
        },
        [] { Application().ProcessMessages(); });
}
