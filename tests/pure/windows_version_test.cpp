/*
 * Checks the version comparison against a table of required and running versions.
 */
#include "app/WindowsVersion.h"

#include <gtest/gtest.h>

TEST(NeedsNewerWindows, ComparesMajorThenMinorAndMinusOneSwitchesItOff)
{
    struct Case {
        int major, minor, osMajor, osMinor;
        bool needsNewer;
    };
    // The minor counts only between equal majors: 5.9 on 6.1 needs nothing newer, 6.2 on 6.1 does.
    // A major of -1 passes even with minor 99.
    for (const Case& c : {Case{-1, 99, 5, 1, false}, Case{0, 0, 10, 0, false}, Case{6, 1, 10, 0, false},
                          Case{10, 0, 10, 0, false}, Case{10, 1, 10, 0, true}, Case{11, 0, 10, 0, true},
                          Case{6, 2, 6, 1, true}, Case{5, 9, 6, 1, false}})
        EXPECT_EQ(NeedsNewerWindows(c.major, c.minor, c.osMajor, c.osMinor), c.needsNewer)
            << c.major << "." << c.minor << " on " << c.osMajor << "." << c.osMinor;
}
