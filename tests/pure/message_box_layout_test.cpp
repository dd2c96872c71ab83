/*
 * Checks the arithmetic of a message box: its size from measured text and heading, the places of
 * its buttons and the docking of controls. The size tests take their input from Measures, whose
 * callbacks stand in for a real font, so each expected number can be worked out by hand and no
 * window is needed. The button and docking tests pass plain numbers and rectangles.
 */
#include "ui/Align.h"
#include "ui/MessageBoxLayout.h"

#include <gtest/gtest.h>

namespace {
// Measures as a fixed-pitch font would give them: 10 px a character, 20 px a line.
TextExtent FixedPitch(int characters, int width)
{
    // The width must be at least 10, because perLine is a divisor below.
    int perLine = width / 10;
    // Rounds up, so that a part line counts as a whole one: 100 characters at 47 a line give 146 /
    // 47 = 3. No characters give no lines.
    int lines = (characters + perLine - 1) / perLine;
    return {std::min(characters, perLine) * 10, lines * 20};
}

// The heading is 6 px a character in the default font but 10 px when measured for wrapping, so a
// test can tell which of the two widths was used. The callbacks hold copies of the counts and stay
// valid after the return.
MessageBoxMeasures Measures(int textChars, int headingChars)
{
    MessageBoxMeasures m;
    m.textAreaWidth = 471;
    m.hasText = textChars > 0;
    m.textLineHeight = 20;
    m.hasHeading = headingChars > 0;
    m.headingLineHeight = 25;
    m.headingWidthDefaultFont = headingChars * 6;
    m.screenWidth = 1280;
    m.screenHeight = 1024;
    m.measureText = [=](int width) { return FixedPitch(textChars, width); };
    m.measureHeading = [=](int width) { return FixedPitch(headingChars, width); };
    return m;
}
}

TEST(MessageBoxSize, EmptyBoxIsTheMinimumWidthAndTheBarsHeight)
{
    MessageBoxSize size = ComputeMessageBoxSize(Measures(0, 0));
    // Without text or heading only 30 + 58 px of height remain, the two amounts that every sum
    // below ends with.
    EXPECT_EQ(size.width, 460);
    EXPECT_EQ(size.height, 88);
}

TEST(MessageBoxSize, ShortTextKeepsTheMinimumWidthAndAddsItsLines)
{
    // 20 ("X") + 20 (one line) + 20 + 30 + 58
    MessageBoxSize size = ComputeMessageBoxSize(Measures(12, 0));
    EXPECT_EQ(size.width, 460);
    EXPECT_EQ(size.height, 148);
}

TEST(MessageBoxSize, LongTextWrapsWithinTheTextAreaAndWidensByFivePercent)
{
    // 47 characters a line in 471 px: 100 characters take three lines, 470 px wide.
    MessageBoxSize size = ComputeMessageBoxSize(Measures(100, 0));
    EXPECT_EQ(size.width, WidenByFivePercent(470 + 30));
    EXPECT_EQ(size.height, 20 + 60 + 20 + 30 + 58);
}

TEST(MessageBoxSize, HeadingWiderThan700IsWrappedIn700Pixels)
{
    // 150 characters × 6 px + 50 > 700: the rectangle is capped, the box is 700 + 50 wide before widening.
    MessageBoxSize size = ComputeMessageBoxSize(Measures(0, 150));
    EXPECT_EQ(size.width, WidenByFivePercent(750));
    EXPECT_EQ(size.width, 788);
    // 70 characters a line in 700 px: three lines of 20 px, plus "X" 25, margins 13, 30 + 58.
    EXPECT_EQ(size.height, 25 + 60 + 13 + 30 + 58);
}

TEST(MessageBoxSize, HeadingBetweenTextAreaAndCapWidensTheMeasureRectangle)
{
    // 80 × 6 + 50 = 530 > 471: measured within 530, the box is 530 + 50 before widening.
    MessageBoxSize size = ComputeMessageBoxSize(Measures(0, 80));
    // 53 characters fit in a line of 530 px, so the 80 wrap and the measured width is the full
    // 530.
    EXPECT_EQ(size.width, WidenByFivePercent(580));
}

TEST(MessageBoxSize, IsHeldWithinTheScreen)
{
    // 5000 characters take 107 lines, or 2140 px, so the height is cut to the screen's 600 less
    // 50.
    MessageBoxMeasures m = Measures(5000, 0);
    m.screenWidth = 800;
    m.screenHeight = 600;
    MessageBoxSize size = ComputeMessageBoxSize(m);
    EXPECT_EQ(size.height, 550);
    EXPECT_LE(size.width, 750);
}

TEST(MessageBoxSize, ScalesDesignLengthsWithDpi)
{
    MessageBoxMeasures m = Measures(0, 0);
    // 144 dpi is one and a half times 96: 460 becomes 690 and 88 becomes 132.
    m.dpi = 144;
    MessageBoxSize size = ComputeMessageBoxSize(m);
    EXPECT_EQ(size.width, 690);
    EXPECT_EQ(size.height, 132);
}

TEST(WidenByFivePercent, RoundsHalvesToTheEvenNeighbour)
{
    EXPECT_EQ(WidenByFivePercent(0), 0);
    EXPECT_EQ(WidenByFivePercent(10), 10);   // 10.5
    EXPECT_EQ(WidenByFivePercent(30), 32);   // 31.5
    EXPECT_EQ(WidenByFivePercent(50), 52);   // 52.5
    EXPECT_EQ(WidenByFivePercent(100), 105);
    EXPECT_EQ(WidenByFivePercent(101), 106); // 106.05
}

// Each further button moves the next one by 142 px, its own 120 and a gap of 22, and the row is
// centred as a whole. Three buttons in 600 px take 404, so they start at 98, 240 and 382.
TEST(MessageButtons, AreCentredWithGapsAndHiddenOnesTakeNoRoom)
{
    ButtonLefts one = LayoutMessageButtons(551, 120, false, false);
    EXPECT_EQ(one.ok, (551 - 120) / 2);
    ButtonLefts two = LayoutMessageButtons(551, 120, true, false);
    EXPECT_EQ(two.ok, (551 - 120 - 142) / 2);
    EXPECT_EQ(two.cancel, two.ok + 142);
    ButtonLefts three = LayoutMessageButtons(600, 120, true, true);
    EXPECT_EQ(three.ok, (600 - 120 - 284) / 2);
    EXPECT_EQ(three.all, three.cancel + 142);
}

TEST(AlignControls, DocksEdgesInOrderAndFillsTheRest)
{
    // The edges are docked by kind and not by place in the list: the top item comes late, yet the
    // left and right ones start below it at 58, its height of 45 with margins of 10 and 3. Items
    // of one kind keep their order, so the first bottom item lies lowest.
    std::vector<AlignItem> items = {
        {TAlign::Bottom, true, {0, 0, 0, 5}, {}},
        {TAlign::Bottom, true, {0, 0, 0, 58}, {}},
        {TAlign::Left, true, {0, 0, 5, 0}, {}},
        {TAlign::Right, true, {0, 0, 5, 0}, {}},
        {TAlign::Left, false, {0, 0, 80, 0}, {}},
        {TAlign::Client, true, {}, {}},
        {TAlign::Top, true, {0, 0, 0, 45}, {7, 10, 7, 3}},
        {TAlign::None, true, {3, 4, 13, 14}, {}},
    };
    std::vector<TRect> r = AlignControls({0, 0, 561, 247}, items);
    EXPECT_EQ(r[0], (TRect{0, 242, 561, 247}));
    EXPECT_EQ(r[1], (TRect{0, 184, 561, 242}));
    EXPECT_EQ(r[6], (TRect{7, 10, 554, 55}));
    EXPECT_EQ(r[2], (TRect{0, 58, 5, 184}));
    EXPECT_EQ(r[3], (TRect{556, 58, 561, 184}));
    EXPECT_EQ(r[4], (TRect{0, 0, 80, 0}));  // hidden: untouched
    EXPECT_EQ(r[5], (TRect{5, 58, 556, 184}));
    EXPECT_EQ(r[7], (TRect{3, 4, 13, 14}));
}

TEST(AlignControls, NeverProducesNegativeSizes)
{
    // The top item is taller than the area, and the client's side margins need 10 px where there
    // are 4, so plain subtraction would give a width of -6.
    std::vector<AlignItem> items = {{TAlign::Top, true, {0, 0, 0, 100}, {}}, {TAlign::Client, true, {}, {5, 5, 5, 5}}};
    std::vector<TRect> r = AlignControls({0, 0, 4, 50}, items);
    EXPECT_GE(r[0].Width(), 0);
    EXPECT_GE(r[1].Width(), 0);
    EXPECT_GE(r[1].Height(), 0);
}
