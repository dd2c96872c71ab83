/*
 * Checks the conversion of bar-separated filters; the s literals keep their embedded nulls, where
 * a comparison with a plain pointer would end at the first one.
 */
#include "ui/FileFilter.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

TEST(FileFilter, PairsBecomeNullSeparatedPartsWithADoubleNullAtTheEnd)
{
    EXPECT_EQ(SystemFileFilter(L"Log (*.log)|*.log|All files|*.*"), L"Log (*.log)\0*.log\0All files\0*.*\0\0"s);
    EXPECT_EQ(SystemFileFilter(L"Log|*.log|"), L"Log\0*.log\0\0"s) << "a trailing bar ends the last part once";
    EXPECT_EQ(SystemFileFilter(L""), L""s) << "no filter: every file";
}
