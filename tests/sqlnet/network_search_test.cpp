// The network search against the SQL Server browsers of ssrp_responder.py,
// inside the network namespace that run_network_search.py made for it. The
// scenario comes in NORVIK_SQLNET_SCENARIO; what the search listed goes, one
// UTF-8 line per server, into NORVIK_SQLNET_FOUND for the comparison with
// FreeTDS.
#include "base/UnicodeConvert.h"
#include "base/ProcessState.h"
#include "base/text/Messages.h"
#include "setupdat/SetupDat.h"
#include "sql/NetworkServers.h"
#include "sql/SqlPages.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/FMessage.h"
#include "ui/Label.h"
#include "ui/MessageDlg.h"
#include "wizard/FInstall.h"
#include "wizard/MessageText.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
using List = std::vector<std::wstring>;

// Unset and empty variables read alike; the callers take both as not given.
std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Every text the wait window showed, sampled while the search pumps messages.
std::vector<std::wstring> g_waitTexts;

// Records a caption when it differs from the last one recorded, so the list shows the changes in
// order. One that lasts less than a tick can be missed, so intermediate counts are not certain to
// appear.
void CALLBACK SampleWaitWindow(HWND, UINT, UINT_PTR, DWORD)
{
    if (const TFMessage* wait = WaitWindow()) {
        const std::wstring text = wait->lbZprava->Caption();
        if (g_waitTexts.empty() || g_waitTexts.back() != text) g_waitTexts.push_back(text);
    }
}

class WaitWindowSampler {
public:
    // Clearing after SetTimer loses nothing: the callback runs from a message loop, and none runs
    // in between.
    WaitWindowSampler() : timer_(SetTimer(nullptr, 0, 5, SampleWaitWindow)) { g_waitTexts.clear(); }
    ~WaitWindowSampler() { KillTimer(nullptr, timer_); }

private:
    UINT_PTR timer_;
};

std::wstring FoundText(std::size_t count)
{
    return WithArgument(Text(msgSearchingNetworkSqlFound), std::to_wstring(count));
}

// Must return void for ASSERT_NE to compile. A failure there ends this function, not the calling
// test. Binary mode keeps each line end a single line feed.
void WriteFound(const List& found)
{
    const std::string path = Environment("NORVIK_SQLNET_FOUND");
    if (path.empty()) return;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    for (const std::wstring& server : found) std::fprintf(file, "%s\n", Utf8FromWide(server).c_str());
    std::fclose(file);
}

class NetworkSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        scenario_ = Environment("NORVIK_SQLNET_SCENARIO");
        // Skipping in SetUp also skips the test body, so no search runs outside the namespace.
        if (scenario_.empty()) GTEST_SKIP() << "runs only inside the namespace of run_network_search.py";
        Application().Initialize();
        SetLanguageIndex(langCzech);
        setupDat_.DBNameFenna = L"NorvikFenna";
        setupDat_.DBNamePradel = L"NorvikPradel";
        // Points into the fixture, so TearDown resets it before the fixture is destroyed.
        SetupDat = &setupDat_;
    }
    void TearDown() override { SetupDat = nullptr; }

    std::string scenario_;
    TSetupDat setupDat_;
};
}

TEST_F(NetworkSearch, ListsTheWellFormedRepliesOfBrowsersAndCountsThemInTheWaitWindow)
{
    // A scenario serves one of the two tests; the other skips itself.
    if (scenario_ != "servers") GTEST_SKIP() << "scenario " << scenario_;
    // The leftover is absent from the expected list, so the search has to replace the contents and
    // not add to them.
    List found{L"left over from an earlier search"};
    {
        // The inner scope stops the timer once the search returns, before g_waitTexts is checked.
        const WaitWindowSampler sampler;
        GetNetworkMSSQLServers(found);
    }
    // Malformed, mis-sized, over-long and other-port replies are missing; a
    // server's default instance is its name alone.
    EXPECT_EQ(found, (List{L"SRVNORVIK", L"SRVNORVIK\\NORVIK", L"SRVNORVIK\\SQLEXPRESS", L"SRVÚČTY\\ÚČTO2026"}));
    ASSERT_FALSE(g_waitTexts.empty());
    // The window opens with the text that has no count and ends on the number of servers listed.
    EXPECT_EQ(g_waitTexts.front(), Text(msgSearchingNetworkSql));
    EXPECT_EQ(g_waitTexts.back(), FoundText(4));
    EXPECT_EQ(WaitWindow(), nullptr) << "the wait window is closed after the search";
    WriteFound(found);
}

TEST_F(NetworkSearch, TheNetworkPageSelectsTheFirstOfThreeServersAndOffersNext)
{
    if (scenario_ != "one-server") GTEST_SKIP() << "scenario " << scenario_;
    TWizardHooks hooks;
    hooks.DetectMSSQLNet = FillMSSQLNetList;
    TFInstall form(hooks, {});
    form.Show();
    {
        const WaitWindowSampler sampler;
        // The search runs inside this call through DetectMSSQLNet, so the combo box is filled once
        // it returns.
        form.ActivatePage(tsSQLNet);
    }
    const auto& servers = form.Controls().Get<TComboBox>(L"cmbMSSQLNetList");
    List found;
    for (int i = 0; i < servers.ItemCount(); ++i) found.push_back(servers.Item(i));
    // One machine with three instances gives three entries, the default instance under the bare
    // name.
    EXPECT_EQ(found, (List{L"SRVNORVIK", L"SRVNORVIK\\NORVIK", L"SRVNORVIK\\SQLEXPRESS"}));
    EXPECT_EQ(servers.ItemIndex(), 0);
    EXPECT_TRUE(form.Controls().Get<TButton>(L"btnNext").Enabled());
    ASSERT_FALSE(g_waitTexts.empty());
    EXPECT_EQ(g_waitTexts.back(), FoundText(3));
    EXPECT_TRUE(IsWindowEnabled(form.Handle())) << "the wizard takes input again after the search";

    // Refresh searches again and lists the same servers, not twice.
    form.Controls().Get<TButton>(L"btnZnovuNacist").Click();
    EXPECT_EQ(servers.ItemCount(), 3);
    EXPECT_EQ(servers.ItemIndex(), 0);
    // Holds the list of the first search; the refresh is checked by count and index alone.
    WriteFound(found);
}
