/*
 * Checks how a block of null-separated names becomes the sorted list of named instances, how an
 * entry is written, and which entry is preselected.
 */
#include "sql/LocalInstanceNames.h"

#include <gtest/gtest.h>

namespace {
using Names = std::vector<std::wstring>;

TEST(MultiStringNames, ReadUpToTheEmptyStringOrTheEndOfTheData)
{
    const wchar_t terminated[] = L"SQLEXPRESS\0NORVIK\0\0IGNORED\0";
    // The - 1 leaves out the null that the literal adds itself. The empty string after NORVIK ends
    // the list, so IGNORED is not read.
    EXPECT_EQ(MultiStringNames(terminated, std::size(terminated) - 1), (Names{L"SQLEXPRESS", L"NORVIK"}));
    const wchar_t unterminated[] = {L'A', L'\0', L'B', L'C'};
    EXPECT_EQ(MultiStringNames(unterminated, std::size(unterminated)), (Names{L"A", L"BC"}));
    EXPECT_EQ(MultiStringNames(L"", 0), Names{});
    EXPECT_EQ(MultiStringNames(L"\0A", 2), Names{});
}

TEST(NamedInstancesInListOrder, SortIgnoringCaseAndLeaveOutTheDefaultInstance)
{
    EXPECT_EQ(NamedInstancesInListOrder({L"B", L"a"}), (Names{L"a", L"B"}));
    EXPECT_EQ(NamedInstancesInListOrder({L"MSSQLSERVER"}), Names{});
    EXPECT_EQ(NamedInstancesInListOrder({L"zeta", L"mssqlserver", L"NORVIK", L"Alpha"}),
              (Names{L"Alpha", L"NORVIK", L"zeta"}));
    // Names that differ only in case are both kept, capitals first, so the order does not depend
    // on the input.
    EXPECT_EQ(NamedInstancesInListOrder({L"norvik", L"NORVIK"}), (Names{L"NORVIK", L"norvik"}));
}

TEST(LocalInstanceEntry, IsTheComputerNameWithTheInstanceAfterABackslash)
{
    EXPECT_EQ(LocalInstanceEntry(L"PC01"), L"PC01");
    EXPECT_EQ(LocalInstanceEntry(L"PC01", L"NORVIK"), L"PC01\\NORVIK");
}

TEST(NorvikPreselection, IsTheFirstEntryContainingNorvikInCapitals)
{
    // The result is an index, or -1 for no match. NORVIK2 wins over the exact NORVIK because it
    // stands earlier.
    EXPECT_EQ(NorvikPreselection({L"PC\\SQLEXPRESS", L"PC\\NORVIK2", L"PC\\NORVIK"}), 1);
    EXPECT_EQ(NorvikPreselection({L"PC\\SQLEXPRESS", L"PC\\norvik"}), -1);
    EXPECT_EQ(NorvikPreselection({L"NORVIKPC"}), 0);
    EXPECT_EQ(NorvikPreselection({}), -1);
}

}
