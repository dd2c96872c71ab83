// The local SQL Server instances, read from registrations seeded in the test
// prefix's two registry views, and how the choice page and tsSQL use them.
#include "base/ProcessState.h"
#include "base/text/Messages.h"
#include "setupdat/SetupDat.h"
#include "sql/LocalInstances.h"
#include "sql/WindowsArchitecture.h"
#include "sql/SqlPages.h"
#include "support/SeededSqlRegistry.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/RadioButton.h"
#include "wizard/FInstall.h"

#include <gtest/gtest.h>

namespace {
using List = std::vector<std::wstring>;

// A 64-bit program reads the 64-bit view twice (its own view, then the 64-bit
// one); a 32-bit program reads the 32-bit view, then the 64-bit one.
constexpr bool Is64BitProcess = sizeof(void*) == 8;

// Starts from an empty list, so what comes back was put there by this one call.
List LocalInstances()
{
    List list;
    GetLocalMSSQLInstances(list);
    return list;
}

// Seeds SQL Server registrations for a test and points the global SetupDat at the fixture's own
// description. Expected entries are built from the computer's name, so the tests do not depend on
// the machine they run on.
class LocalSqlInstances : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so no test goes on without
        // the 64-bit view it relies on.
        ASSERT_TRUE(IsWindows64()) << "the test prefix is a 64-bit Windows";
        SetLanguageIndex(langCzech);
        setupDat.DBNamePradel = L"NorvikPradel";
        SetupDat = &setupDat;
    }
    void TearDown() override { SetupDat = nullptr; }

    // An empty name stands for the default instance, listed as the bare computer name; L"a"
    // becomes the computer name, a backslash and "a". The order given is kept, as the tests
    // compare it.
    List Entries(const List& names)
    {
        List entries;
        for (const std::wstring& name : names) entries.push_back(name.empty() ? pc : pc + L"\\" + name);
        return entries;
    }

    SeededSqlRegistry registry;
    TSetupDat setupDat;
    const std::wstring pc = TestComputerName();
};
}

TEST_F(LocalSqlInstances, AnOnlyDefaultInstanceOfTheCurrentLayoutGivesNoEntry)
{
    // Seeds both views, so the result is the same whichever of them the test process reads first.
    for (const REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY})
        registry.AddInstances(view, {L"MSSQLSERVER"}, {L"MSSQLSERVER"});
    EXPECT_EQ(LocalInstances(), List{});
}

TEST_F(LocalSqlInstances, NamedInstancesAreSortedIgnoringCaseAfterTheDefaultOneOfEachView)
{
    // The default instance's entry comes from this older layout; MSSQLSERVER in the list below
    // adds none.
    registry.AddOldLayout(KEY_WOW64_64KEY);
    registry.AddInstances(KEY_WOW64_64KEY, {L"B", L"MSSQLSERVER", L"a"}, {L"B", L"MSSQLSERVER", L"a"});
    registry.AddInstances(KEY_WOW64_32KEY, {L"WOW32"}, {L"WOW32"});
    // Seeded as B, MSSQLSERVER, a and expected as the computer name, then a, then B. An order that
    // minds case would put B before a.
    const List view64 = Entries({L"", L"a", L"B"});
    if constexpr (Is64BitProcess) {
        // Found in the 64-bit view by both reads: listed twice, nothing removed.
        List twice = view64;
        // Three entries read twice make six, and WOW32 is missing because a 64-bit process does
        // not look into the 32-bit view.
        twice.insert(twice.end(), view64.begin(), view64.end());
        EXPECT_EQ(LocalInstances(), twice);
    } else {
        // The sorting stays within a view: WOW32 comes first, before the three entries of the
        // 64-bit view, which makes four.
        List both = Entries({L"WOW32"});
        both.insert(both.end(), view64.begin(), view64.end());
        EXPECT_EQ(LocalInstances(), both);
    }
}

TEST_F(LocalSqlInstances, ARegistrationWithoutItsVersionValueGivesNoEntry)
{
    for (const REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
        registry.AddOldLayout(view, false);
        registry.AddInstances(view, {L"NOVERSION", L"NOKEY"}, {});
    }
    // A version key without the value does not count either.
    HKEY key = nullptr;
    // Gives NOVERSION its version key but no value in it, while NOKEY stays without the key, so
    // both ways of lacking a version are covered.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE,
                              L"SOFTWARE\\Microsoft\\Microsoft SQL Server\\NOVERSION\\MSSQLServer\\CurrentVersion", 0,
                              nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(LocalInstances(), List{});
}

TEST_F(LocalSqlInstances, TheListStartsOnTheFirstNorvikEntryAndTsSQLOnTheFirstOtherwise)
{
    // Seeded with SQLEXPRESS first, so NORVIK2 at the head of the list is the work of the sorting.
    registry.AddInstances(KEY_WOW64_64KEY, {L"SQLEXPRESS", L"NORVIK2"}, {L"SQLEXPRESS", L"NORVIK2"});
    TWizardHooks hooks;
    hooks.DetectMSSQLLocal = DetectMSSQLLocal;
    TFInstall form(hooks, {});
    auto& servers = form.Controls().Get<TComboBox>(L"cmbSQLServers");
    ASSERT_TRUE(DetectMSSQLLocal(form));
    // At least two, not exactly two: a 64-bit process lists both instances twice, a 32-bit one
    // once.
    ASSERT_GE(servers.ItemCount(), 2);
    EXPECT_EQ(servers.Item(0), pc + L"\\NORVIK2");
    // NORVIK2 is selected although its name goes on after NORVIK, so the search does not ask for
    // the exact name.
    EXPECT_EQ(servers.Item(servers.ItemIndex()), pc + L"\\NORVIK2");

    // The new names take the place of the old ones. Had NORVIK2 stayed, the search would find it
    // and the selection below would not be -1.
    registry.AddInstances(KEY_WOW64_64KEY, {L"SQLEXPRESS", L"norvik"}, {L"SQLEXPRESS", L"norvik"});
    ASSERT_TRUE(DetectMSSQLLocal(form));
    EXPECT_EQ(servers.Item(0), pc + L"\\norvik");
    EXPECT_EQ(servers.ItemIndex(), -1) << "the search for NORVIK minds case";
    // Until here the search filled the list of a form not yet shown; entering the page is what
    // turns the missing selection into entry 0.
    form.Show();
    form.ActivatePage(tsSQL);
    EXPECT_EQ(servers.ItemIndex(), 0) << "tsSQL starts on the first entry when none is selected";
    EXPECT_TRUE(form.Controls().Get<TButton>(L"btnNext").Enabled());
}

TEST_F(LocalSqlInstances, TheChoicePageOffersTheLocalServerOnlyWhenOneWasFoundAtItsFirstVisit)
{
    for (const bool found : {false, true}) {
        // A registry of its own for each pass, so the instance seeded for one is not what the
        // other finds.
        SeededSqlRegistry seeded;
        if (found) seeded.AddInstances(KEY_WOW64_64KEY, {L"NORVIK"}, {L"NORVIK"});
        TWizardHooks hooks;
        hooks.DetectMSSQLLocal = DetectMSSQLLocal;
        TFInstall form(hooks, {});
        form.Show();
        form.ActivatePage(tsSQLVolba);
        const auto& existing = form.Controls().Get<TRadioButton>(L"rbExistMSSQL");
        // With an instance found, the existing server is enabled and checked; without one it is
        // neither, and the new server is checked instead.
        EXPECT_EQ(existing.Enabled(), found);
        EXPECT_EQ(existing.Checked(), found);
        EXPECT_EQ(form.Controls().Get<TRadioButton>(L"rbNewMSSQL").Checked(), !found);

        // A later visit keeps the buttons as they were, whatever the registry says now.
        if (found) seeded.AddInstances(KEY_WOW64_64KEY, {}, {});
        else seeded.AddInstances(KEY_WOW64_64KEY, {L"NORVIK"}, {L"NORVIK"});
        // Leaves the choice page and returns, which makes the second activation a later visit of
        // the same form.
        form.ActivatePage(tsSQL);
        form.ActivatePage(tsSQLVolba);
        EXPECT_EQ(existing.Enabled(), found);
        EXPECT_EQ(existing.Checked(), found);
    }
}
