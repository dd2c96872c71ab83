/*
 * Checks the texts for processor architecture, Windows version, memory size and digit grouping
 * with fixed inputs, so no result depends on the machine that runs the tests.
 */
#include "wizard/PcInformationText.h"

#include <gtest/gtest.h>

namespace {

TEST(PcInformation, NamesTheArchitecturesOfWindows)
{
    EXPECT_EQ(ArchitectureText(0), L"Intel 32");
    EXPECT_EQ(ArchitectureText(9), L"Intel 64");
    EXPECT_EQ(ArchitectureText(5), L"Arm 32");
    EXPECT_EQ(ArchitectureText(12), L"Unknown");  // 64-bit ARM
    EXPECT_EQ(ArchitectureText(6), L"Unknown");   // Itanium
    EXPECT_EQ(ArchitectureText(0xFFFF), L"Unknown");
}

TEST(PcInformation, WritesTheWindowsVersionAfterTwoBlanks)
{
    EXPECT_EQ(OsVersionText(10, 0), L"Windows  10.0");
    EXPECT_EQ(OsVersionText(6, 2), L"Windows  6.2");
}

TEST(PcInformation, CountsMemoryInGigabytesOfTwoToTheThirtiethBytes)
{
    EXPECT_EQ(Gigabytes(16ull << 30), 16.0);
    EXPECT_EQ(TwoDecimals(Gigabytes(16ull << 30)), L"16.00");
    // 8 000 000 000 bytes, which a maker would call 8 GB.
    EXPECT_EQ(TwoDecimals(Gigabytes(8000000000ull)), L"7.45");
    // 8471822992 / 2^30 is just over 7.89, while one byte less falls just below it.
    EXPECT_EQ(TwoDecimals(Gigabytes(8471822992ull)), L"7.89");
    EXPECT_EQ(TwoDecimals(Gigabytes(0)), L"0.00");
    EXPECT_EQ(TwoDecimals(Gigabytes(2048ull << 30)), L"2048.00");
}

TEST(PcInformation, TurnsTheLocalesGroupingIntoTheFormatsNumber)
{
    EXPECT_EQ(NumberGrouping(L"3;0"), 3u);
    // The digits are joined and a closing 0 is dropped, so 3;2;0 gives 32. A list without that 0
    // gets one added: 3 gives 30.
    EXPECT_EQ(NumberGrouping(L"3;2;0"), 32u);
    EXPECT_EQ(NumberGrouping(L"3"), 30u);
    EXPECT_EQ(NumberGrouping(L"0;0"), 0u);
    EXPECT_EQ(NumberGrouping(L""), 0u);
}

} // namespace
