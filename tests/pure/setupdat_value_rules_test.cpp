/*
 * Tests the free functions that turn the text of a description into values, without any TSetupDat.
 * WholeNumber32 and WholeNumber64 take what they can and never fail, while StrictInteger32 throws
 * on anything but a complete number. The expansion tests look variables up in the fixed
 * Environment map instead of the real environment, so their results do not depend on the machine.
 */
#include "setupdat/ValueRules.h"

#include <gtest/gtest.h>

#include <map>

struct WholeNumberCase {
    const wchar_t* text;
    std::int32_t value32;
    std::int64_t value64;
};

class WholeNumberTest : public testing::TestWithParam<WholeNumberCase> {};

TEST_P(WholeNumberTest, ReadsTheLeadingNumberAndNeverFails)
{
    EXPECT_EQ(WholeNumber32(GetParam().text), GetParam().value32) << GetParam().text;
    EXPECT_EQ(WholeNumber64(GetParam().text), GetParam().value64) << GetParam().text;
}

// Decimal numbers beyond the range stop at its end: "2147483648" gives 2147483647 in 32 bits.
// Hexadecimal ones keep their bit pattern, so "$FFFFFFFF" is -1 in 32 bits but 4294967295 in 64.
// The lowest values are written as a subtraction because C++ has no negative literals and the
// positive 64-bit counterpart would not fit.
INSTANTIATE_TEST_SUITE_P(Cases, WholeNumberTest, testing::Values(
    WholeNumberCase{L"500", 500, 500},
    WholeNumberCase{L"-1", -1, -1},
    WholeNumberCase{L"+7", 7, 7},
    WholeNumberCase{L"  \t42", 42, 42},
    WholeNumberCase{L"", 0, 0},
    WholeNumberCase{L"abc", 0, 0},
    WholeNumberCase{L"-", 0, 0},
    WholeNumberCase{L"12abc", 12, 12},
    WholeNumberCase{L"6.1", 6, 6},
    WholeNumberCase{L"42 ", 42, 42},
    WholeNumberCase{L"$1F", 31, 31},
    WholeNumberCase{L"0x1F", 31, 31},
    WholeNumberCase{L"0X1fz", 31, 31},
    WholeNumberCase{L"-$10", -16, -16},
    WholeNumberCase{L"$", 0, 0},
    WholeNumberCase{L"0x", 0, 0},
    WholeNumberCase{L"$FFFFFFFF", -1, 4294967295},
    WholeNumberCase{L"2147483647", 2147483647, 2147483647},
    WholeNumberCase{L"2147483648", 2147483647, 2147483648},
    WholeNumberCase{L"-2147483648", -2147483647 - 1, -2147483648},
    WholeNumberCase{L"-2147483649", -2147483647 - 1, -2147483649},
    WholeNumberCase{L"99999999999999999999999", 2147483647, 9223372036854775807},
    WholeNumberCase{L"-99999999999999999999999", -2147483647 - 1, -9223372036854775807 - 1},
    WholeNumberCase{L"1048576000000", 2147483647, 1048576000000}));

TEST(TruthValue, OnlyTheExactLowerCaseTextIsTrue)
{
    EXPECT_TRUE(TruthValue(L"true"));
    for (const wchar_t* text : {L"True", L"TRUE", L"1", L" true", L"true ", L"yes", L""})
        EXPECT_FALSE(TruthValue(text)) << text;
}

// Nothing is skipped or clamped here: " 3" and "2147483648" throw, where WholeNumber32 would give
// 3 and 2147483647. Hexadecimal text may use all 32 bits, so "$FFFFFFFF" is -1, and one digit more
// is refused.
TEST(StrictInteger32, AcceptsOnlyACompleteNumber)
{
    EXPECT_EQ(StrictInteger32(L"3"), 3);
    EXPECT_EQ(StrictInteger32(L"-12"), -12);
    EXPECT_EQ(StrictInteger32(L"$2"), 2);
    EXPECT_EQ(StrictInteger32(L"0x2"), 2);
    EXPECT_EQ(StrictInteger32(L"$FFFFFFFF"), -1);
    for (const wchar_t* text : {L"", L"x", L"3x", L" 3", L"3.0", L"$", L"0x", L"2147483648", L"$100000000", L"+"})
        EXPECT_THROW(StrictInteger32(text), std::invalid_argument) << text;
}

TEST(TrimBlanksAndControls, RemovesThemFromBothEndsOnly)
{
    EXPECT_EQ(TrimBlanksAndControls(L" \t\r\n 3 \x01\x7f"), L"3");
    EXPECT_EQ(TrimBlanksAndControls(L" a b "), L"a b");
    EXPECT_EQ(TrimBlanksAndControls(L"\t\n"), L"");
}

namespace {
// The last three entries are the awkward ones: PERCENT brings in a lone percent sign, SELF names
// itself, and TWICE puts back two references for each one replaced.
const std::map<std::wstring, std::wstring> Environment = {
    {L"ProgramFiles", L"C:\\Program Files"},
    {L"ROOT", L"C:\\Norvik"},
    {L"INDIRECT", L"%ROOT%\\Data"},
    {L"PERCENT", L"50%"},
    {L"SELF", L"x%SELF%"},
    {L"TWICE", L"%TWICE%%TWICE%"},
};

// An unknown name gives an empty string, so an undefined variable and an empty one look the same
// to the expansion.
std::wstring Lookup(const std::wstring& name)
{
    auto found = Environment.find(name);
    return found == Environment.end() ? std::wstring() : found->second;
}
}

struct ExpansionCase {
    const wchar_t* text;
    const wchar_t* expanded;
};

class ExpandPercentVariablesTest : public testing::TestWithParam<ExpansionCase> {};

// Restarting from the left lets a substituted value pair up with later text. "%PERCENT% of %ROOT%"
// first becomes "50% of %ROOT%"; now the first pair of percent signs encloses " of ", which is
// unknown and vanishes, leaving "50ROOT%". A single percent sign has no partner and stays.
TEST_P(ExpandPercentVariablesTest, ExpandsFromTheStartAgainAfterEachSubstitution)
{
    EXPECT_EQ(ExpandPercentVariables(GetParam().text, Lookup), GetParam().expanded) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, ExpandPercentVariablesTest, testing::Values(
    ExpansionCase{L"%ProgramFiles%\\Norvik", L"C:\\Program Files\\Norvik"},
    ExpansionCase{L"%NOSUCHVAR%\\Norvik", L"\\Norvik"},
    ExpansionCase{L"100%", L"100%"},
    ExpansionCase{L"a%%b", L"ab"},
    ExpansionCase{L"%ROOT%%ROOT%", L"C:\\NorvikC:\\Norvik"},
    ExpansionCase{L"%INDIRECT%\\x", L"C:\\Norvik\\Data\\x"},
    ExpansionCase{L"%PERCENT% of %ROOT%", L"50ROOT%"},
    ExpansionCase{L"50% and 60%", L"50"},
    ExpansionCase{L"no variables", L"no variables"},
    ExpansionCase{L"", L""}));

TEST(ExpandPercentVariables, StopsAtTheBoundWhenAVariableNamesItself)
{
    std::wstring expected(size_t(MaxPercentSubstitutions), L'x');
    // Each substitution puts one x in front and leaves the reference in place, so the bound can be
    // counted in the result.
    EXPECT_EQ(ExpandPercentVariables(L"%SELF%", Lookup), expected + L"%SELF%");

    std::wstring doubled = ExpandPercentVariables(L"%TWICE%", Lookup);
    std::wstring spans;
    // Replacing one reference by two adds one, so after the full number of substitutions there is
    // one more than the bound, hence the <= in the loop.
    for (int i = 0; i <= MaxPercentSubstitutions; ++i) spans += L"%TWICE%";
    EXPECT_EQ(doubled, spans) << "growth stays linear in the bound";
}

TEST(ExpandPercentVariables, WithoutALookupEveryVariableIsEmpty)
{
    EXPECT_EQ(ExpandPercentVariables(L"%ProgramFiles%\\Norvik", TVariableLookup()), L"\\Norvik");
}

// For example U+00A1 is 161, and 161 - 64 = 97 is the letter a.
TEST(UnshiftPassword, MovesEachUtf16UnitDownBy64)
{
    EXPECT_EQ(UnshiftPassword(L"\u00A1\u00A2\u00A3"), L"abc");
    EXPECT_EQ(UnshiftPassword(L"\u00B0\u00B4\u00A7"), L"pt" L"g");
    EXPECT_EQ(UnshiftPassword(L""), L"");
    // Below 64 the unit wraps round to the top of the 16-bit range.
    EXPECT_EQ(UnshiftPassword(L"\x0A" L"A"), L"\xFFCA\x0001");
    // The result is a string of length one holding a zero character. It is built by count because
    // a literal would end at the zero and compare as empty.
    EXPECT_EQ(UnshiftPassword(L"\u0040"), std::wstring(1, L'\0'));
}

TEST(UnshiftPassword, WorksOnUtf16UnitsOnEveryPlatform)
{
    // U+1F600 is D83D DE00 in UTF-16; each unit moves on its own.
    std::wstring shifted = UnshiftPassword(L"\U0001F600");
    // Where wchar_t has 32 bits the input is a single element, which must be split into its
    // surrogates before the shift. The result is D7FD DDC0, two elements on every platform.
    std::wstring expected;
    expected += wchar_t(0xD83D - 64);
    expected += wchar_t(0xDE00 - 64);
    EXPECT_EQ(shifted, expected);
}
