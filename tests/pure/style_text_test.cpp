/*
 * Checks that lines of name=RRGGBB are read as hexadecimal colours and that malformed text gives
 * no style.
 */
#include "ui/StyleText.h"

#include <gtest/gtest.h>

TEST(ParseStyleText, ReadsColoursAndSkipsComments)
{
    auto colors = ParseStyleText("; white\r\nwindow=FFFFFF\r\ntext = 101010\nheader=00769a\n\ndialog=EEEEEE\n");
    ASSERT_TRUE(colors);
    EXPECT_EQ(colors->window, 0xFFFFFFu);
    EXPECT_EQ(colors->text, 0x101010u);
    EXPECT_EQ(colors->header, 0x00769Au);
    EXPECT_EQ(colors->dialog, 0xEEEEEEu);
}

TEST(ParseStyleText, RefusesMalformedStyles)
{
    // In turn: no value, too few digits, no hexadecimal digits, an unknown name, too many digits.
    for (const char* bad : {"window", "window=FFF", "window=GGGGGG", "shadow=000000", "window=FFFFFF0"})
        EXPECT_FALSE(ParseStyleText(bad)) << bad;
    EXPECT_TRUE(ParseStyleText(""));
}
