/*
 * Pins the exact text of log entries, the separator, the handling of percent signs and the names
 * of log files. The expected strings are written out in full, so a change of a single space in the
 * output fails a test.
 */
#include "log/LogFormat.h"

#include <gtest/gtest.h>

#include <string>

// The line is built by the formatting function while the parameters are listed, so the test body
// only compares two strings.
struct EntryLineCase {
    std::wstring line;
    std::wstring expected;
};

class EntryLineTest : public testing::TestWithParam<EntryLineCase> {};

TEST_P(EntryLineTest, HasTheShapeTheViewerExpects)
{
    EXPECT_EQ(GetParam().line, GetParam().expected);
}

// Level n gives 2n + 1 asterisks, so level 2 gives five. Negative levels give none, but the blanks
// around the asterisks stay, which makes three in a row. An empty message likewise keeps the two
// blanks before it.
INSTANTIATE_TEST_SUITE_P(Shapes, EntryLineTest, testing::Values(
    EntryLineCase{PlainEntryLine(L"12.12.2024", L"15:20:01", L"Instalacni cesta : C:\\Norvik"),
                  L"12.12.2024 15:20:01  Instalacni cesta : C:\\Norvik"},
    EntryLineCase{PlainEntryLine(L"12.12.2024", L"15:20:01", L""), L"12.12.2024 15:20:01  "},
    EntryLineCase{ErrorEntryLine(L"12. 12. 2024", L"15:20:01", L"Instalace je již spuštěna"),
                  L"12. 12. 2024 15:20:01 !!! Instalace je již spuštěna !!!"},
    EntryLineCase{ProcedureEntryLine(L"12.12.2024", L"15:20:01", 0, L"RunInstallNorvik"),
                  L"12.12.2024 15:20:01  * procedura RunInstallNorvik"},
    EntryLineCase{ProcedureEntryLine(L"12.12.2024", L"15:20:02", 1, L"BackUpPreviousNorvik"),
                  L"12.12.2024 15:20:02  *** procedura BackUpPreviousNorvik"},
    EntryLineCase{ProcedureEntryLine(L"d", L"t", 2, L"CopyFiles"), L"d t  ***** procedura CopyFiles"},
    EntryLineCase{ProcedureEntryLine(L"d", L"t", -1, L"FormDestroy"), L"d t   procedura FormDestroy"},
    EntryLineCase{ProcedureEntryLine(L"d", L"t", -7, L"FormDestroy"), L"d t   procedura FormDestroy"}));

TEST(LogSeparator, IsSixtyEightHyphens)
{
    EXPECT_EQ(std::wstring(kLogSeparator), std::wstring(68, L'-'));
}

struct FormatterCase {
    const wchar_t* text;
    const wchar_t* stored;
};

class LogFormatterTest : public testing::TestWithParam<FormatterCase> {};

TEST_P(LogFormatterTest, HalvesPercentPairsOrKeepsTheTextAsGiven)
{
    EXPECT_EQ(ApplyLogFormatter(GetParam().text), GetParam().stored) << GetParam().text;
}

// Pairs are halved only when every percent sign belongs to one: %%%% becomes %%. A single sign
// left over, as in %%% or in "100%% done, 5% left", leaves the whole text as it was, pairs
// included.
INSTANTIATE_TEST_SUITE_P(Cases, LogFormatterTest, testing::Values(
    FormatterCase{L"", L""},
    FormatterCase{L"no percent", L"no percent"},
    FormatterCase{L"100%%", L"100%"},
    FormatterCase{L"a%%b%%c", L"a%b%c"},
    FormatterCase{L"%%%%", L"%%"},
    FormatterCase{L"%", L"%"},
    FormatterCase{L"%s", L"%s"},
    FormatterCase{L"5% left", L"5% left"},
    FormatterCase{L"%%%", L"%%%"},
    FormatterCase{L"100%% done, 5% left", L"100%% done, 5% left"}));

TEST(LogFileName, JoinsFolderPrefixAndZeroPaddedStamp)
{
    EXPECT_EQ(LogFileName(L"C:\\users\\jan\\Temp\\", kLogFilePrefix, {2024, 12, 12, 15, 20, 1}),
              L"C:\\users\\jan\\Temp\\NorvikInst20241212152001.log");
    // A folder without a final backslash gets one, while the folders above and below already have
    // theirs and get no second.
    EXPECT_EQ(LogFileName(L"C:\\Temp", kErrorLogFilePrefix, {2026, 1, 2, 3, 4, 5}),
              L"C:\\Temp\\NorvikErrorInst20260102030405.log");
    // The year is padded to four digits, 987 to 0987, which keeps the stamp at fourteen digits.
    EXPECT_EQ(LogFileName(L"D:\\", kLogFilePrefix, {987, 10, 31, 0, 0, 0}), L"D:\\NorvikInst09871031000000.log");
}
