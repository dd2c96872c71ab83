#include "wizard/HeaderHeight.h"

#include <gtest/gtest.h>

TEST(HeaderHeight, GivesUpOnlyWhatTheTallestPageLacksDownToTheLeastThatKeepsTheLogoReadable)
{
    struct Case {
        int pageArea, tallestPage, header;
    };
    const Case cases[] = {
        {543, 434, 115},  // the design height: room to spare
        {417, 417, 115},  // exactly enough
        {417, 434, 98},   // 17 short
        {247, 310, 52},   // 63 short: the least
        {176, 310, 52},   // more than the header can give: the page scrolls
    };
    for (const Case& c : cases) EXPECT_EQ(FittedHeaderHeight(c.pageArea, c.tallestPage), c.header) << c.pageArea;
}

TEST(HeaderHeight, TheLogoKeepsItsProportions)
{
    EXPECT_EQ(LogoWidth(115), 240);
    EXPECT_EQ(LogoWidth(52), 109);
}
