/*
 * Checks the way from the lines of a configuration section to the list of variants offered to the
 * user. SectionEntries splits the section into keys and values, TMSSQLini takes a value apart
 * field by field, and OfferedVariants keeps those that suit the given Windows and picks the
 * preselected one. Windows is passed in as a value, so the results do not depend on the machine
 * running the tests.
 */
#include "sql/MSSQLini.h"
#include "sql/VariantFilter.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The line is changed by the call: the field and its semicolon are cut from the front, so the
// order of calls decides which field is read.
TEST(SplitFirstField, TakesTheTrimmedFieldAndLeavesTheRest)
{
    std::wstring line = L" setup.exe \t; 1;1;;10;0;extra";
    EXPECT_EQ(SplitFirstField(line), L"setup.exe");
    EXPECT_EQ(line, L" 1;1;;10;0;extra");
    EXPECT_EQ(SplitFirstField(line), L"1");
    EXPECT_EQ(SplitFirstField(line), L"1");
    // Nothing stands between the two semicolons, yet the call uses one up; otherwise 10 would be
    // read in the place of the empty field.
    EXPECT_EQ(SplitFirstField(line), L"");
    EXPECT_EQ(line, L"10;0;extra");

    std::wstring last = L"\x01 tail \x1f";
    EXPECT_EQ(SplitFirstField(last), L"tail");
    EXPECT_EQ(last, L"");
    // An exhausted line goes on giving empty fields, so a short line can be read with the same six
    // calls as a full one.
    EXPECT_EQ(SplitFirstField(last), L"");
}

// Missing or unreadable fields become false, 0, an empty string or -1, and fields after the sixth
// are ignored. The type is capped instead of cut to its low byte: 256 gives 255.
TEST(TMSSQLini, ParsesTheSixFieldsWithTheirFallbacks)
{
    const struct {
        const wchar_t* line;
        const wchar_t* fileName;
        bool isDefault;
        int typ;
        const wchar_t* manStudio;
        int major, minor;
    } cases[] = {
        {L"SQL2022.exe;1;1;SSMS.exe;10;0", L"SQL2022.exe", true, 1, L"SSMS.exe", 10, 0},
        {L"SQL2019.exe", L"SQL2019.exe", false, 0, L"", -1, -1},
        {L" a.exe ; 1 ; 0 ;; 6 ; 3 ; ignored ; more", L"a.exe", true, 0, L"", 6, 3},
        // Only "1" exactly marks the default; numbers that are not numbers fall back.
        {L"b.exe;yes;x;;ten;1.5", L"b.exe", false, 0, L"", -1, -1},
        {L"c.exe;01;2;;-1;-1", L"c.exe", false, 2, L"", -1, -1},
        // A type beyond one byte must not wrap round to 0, which would mean x86.
        {L"d.exe;1;256", L"d.exe", true, 255, L"", -1, -1},
        {L";1;1", L"", true, 1, L"", -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << testing::PrintToString(std::wstring(c.line)));
        const TMSSQLini variant(L"Name", c.line);
        EXPECT_EQ(variant.Nazev, L"Name");
        EXPECT_EQ(variant.FileName, c.fileName);
        EXPECT_EQ(variant.Default, c.isDefault);
        EXPECT_EQ(variant.Typ, c.typ);
        EXPECT_EQ(variant.FileSQLManStudio, c.manStudio);
        EXPECT_EQ(variant.WinVerMajor, c.major);
        EXPECT_EQ(variant.WinVerMinor, c.minor);
    }

    TMSSQLini cleared(L"Name", L"x.exe;1;1;m.exe;10;0");
    cleared.Clear();
    EXPECT_EQ(cleared.Nazev, L"");
    EXPECT_EQ(cleared.FileName, L"");
    EXPECT_FALSE(cleared.Default);
    EXPECT_EQ(cleared.Typ, 0);
}

using Entries = std::vector<std::pair<std::wstring, std::wstring>>;

std::vector<std::wstring> Names(const TOfferedVariants& offered)
{
    std::vector<std::wstring> names;
    for (const auto& v : offered.Variants) names.push_back(v.Nazev);
    return names;
}

// Stands in for the lookup of parameters where a test is only about which variants are offered.
std::wstring NoParams(const std::wstring&)
{
    return L"";
}

constexpr TWindowsInfo Windows10x64{TWindowsArchitecture::X64, 10, 0};
constexpr TWindowsInfo Windows10x86{TWindowsArchitecture::X86, 10, 0};

// Selected is an index into the offered variants, not into the section: on x86 the third entry is
// the only one left and has index 0. It is selected though it is not marked as default, and -1 is
// left for an empty list.
TEST(OfferedVariants, FollowTheArchitectureOfWindowsAndTheFirstDefault)
{
    const Entries section = {{L"SQL 2022 x64", L"s22.exe;1;1"}, {L"SQL 2019 x64", L"s19.exe;0;1"},
                             {L"SQL 2014 x86", L"s14.exe;0;0"}};
    const TOfferedVariants on64 = OfferedVariants(section, NoParams, Windows10x64);
    EXPECT_EQ(Names(on64), (std::vector<std::wstring>{L"SQL 2022 x64", L"SQL 2019 x64"}));
    EXPECT_EQ(on64.Selected, 0);

    const TOfferedVariants on32 = OfferedVariants(section, NoParams, Windows10x86);
    EXPECT_EQ(Names(on32), (std::vector<std::wstring>{L"SQL 2014 x86"}));
    EXPECT_EQ(on32.Selected, 0);

    const TOfferedVariants onArm = OfferedVariants(section, NoParams, {TWindowsArchitecture::Other, 10, 0});
    EXPECT_TRUE(onArm.Variants.empty());
    EXPECT_EQ(onArm.Selected, -1);
}

TEST(OfferedVariants, FollowTheLowestWindowsVersion)
{
    const struct {
        const wchar_t* line;
        int major, minor;
        bool offered;
    } cases[] = {
        {L"a.exe;0;1;;10;0", 10, 0, true},   {L"a.exe;0;1;;10;0", 6, 3, false},
        {L"a.exe;0;1;;10;0", 11, 0, true},   {L"a.exe;0;1;;6;2", 6, 3, true},
        {L"a.exe;0;1;;6;3", 6, 2, false},    {L"a.exe;0;1;;6;3", 10, 0, true},
        {L"a.exe;0;1;;;", 5, 1, true},       {L"a.exe;0;1;;-1;7", 5, 1, true},
        {L"a.exe;0;1;;6", 6, 0, true},  // a missing minor is -1: any minor within the major
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(std::wstring(c.line)) << " on " << c.major << "."
                                        << c.minor);
        const TMSSQLini variant(L"v", c.line);
        EXPECT_EQ(IsOffered(variant, {TWindowsArchitecture::X64, c.major, c.minor}), c.offered);
    }
}

// Empty and Other are left out before places are counted, so Second has index 1. Other's default
// mark has no effect, and of First and Second, both marked, the later one is selected.
TEST(OfferedVariants, NeverTypeTwoSkipEmptyValuesAndLetTheLaterDefaultWin)
{
    const std::map<std::wstring, std::wstring> params = {{L"Second", L"/Q /ACTION=Install"}};
    const Entries section = {{L"First", L"f.exe;1;1"},     {L"Empty", L""},
                             {L"Other", L"o.exe;1;2"},     {L"Second", L"s.exe;1;1;ssms.exe"},
                             {L"Third", L"t.exe;0;1"}};
    const TOfferedVariants offered = OfferedVariants(
        section,
        [&](const std::wstring& key) {
            const auto found = params.find(key);
            // A variant without parameters of its own is still offered, with an empty ParamSQL.
            return found == params.end() ? std::wstring() : found->second;
        },
        Windows10x64);
    EXPECT_EQ(Names(offered), (std::vector<std::wstring>{L"First", L"Second", L"Third"}));
    EXPECT_EQ(offered.Selected, 1);
    EXPECT_EQ(offered.Variants[1].ParamSQL, L"/Q /ACTION=Install");
    EXPECT_EQ(offered.Variants[1].FileSQLManStudio, L"ssms.exe");
    EXPECT_EQ(offered.Variants[0].ParamSQL, L"");
}

TEST(SectionEntries, SplitTheLinesAtTheFirstEqualsSign)
{
    // The length is given because the constructor would otherwise stop at the first null. Comment
    // lines and lines without an equals sign are skipped, while Empty is kept here and left out
    // only by OfferedVariants.
    const std::wstring section(L"SQL 2022 = a.exe;1;1\0Empty=\0; comment\0no equals\0Params=x=y\0\0", 60);
    const Entries entries = SectionEntries(section);
    EXPECT_EQ(entries, (Entries{{L"SQL 2022", L"a.exe;1;1"}, {L"Empty", L""}, {L"Params", L"x=y"}}));
    EXPECT_TRUE(SectionEntries(std::wstring(L"\0", 1)).empty());
    EXPECT_TRUE(SectionEntries(L"").empty());
}

} // namespace
