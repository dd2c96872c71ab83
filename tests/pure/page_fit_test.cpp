#include "ui/PageFit.h"

#include <gtest/gtest.h>

namespace {
// A control as designed, whose content needs no more than that and can do with `minimum`.
TFitControl Fixed(int top, int bottom, int minimum = -1)
{
    return {{64, top, 720, bottom}, 0, minimum < 0 ? bottom - top : minimum};
}

std::vector<int> Tops(const TPageFit& fit)
{
    std::vector<int> tops;
    for (const TRect& r : fit.bounds) tops.push_back(r.top);
    return tops;
}

std::vector<int> Heights(const TPageFit& fit)
{
    std::vector<int> heights;
    for (const TRect& r : fit.bounds) heights.push_back(r.Height());
    return heights;
}

// The finish page's column: heading, address, five contact lines, three check boxes.
std::vector<TFitControl> FinishColumn()
{
    return {Fixed(32, 72, 24), Fixed(84, 150, 56), Fixed(162, 186, 18), Fixed(190, 214, 18), Fixed(218, 242, 18),
            Fixed(246, 270, 18), Fixed(274, 298, 18), Fixed(326, 354, 20), Fixed(362, 390, 20), Fixed(398, 426, 20)};
}
}

TEST(PageFit, WithRoomEveryControlKeepsItsDesignedPlace)
{
    const auto column = FinishColumn();
    for (int available : {543, 434}) {
        TPageFit fit = FitPage(column, available, 8, 4);
        for (size_t i = 0; i < column.size(); ++i) EXPECT_EQ(fit.bounds[i], column[i].bounds) << available;
        EXPECT_EQ(fit.height, 434);
    }
}

TEST(PageFit, ALowerPageClosesUpTheGapsBeforeItShrinksAnyControl)
{
    // 426 designed, 8 below: 30 pixels too many, taken from the gaps alone.
    TPageFit fit = FitPage(FinishColumn(), 404, 8, 4);
    EXPECT_EQ(fit.height, 404);
    EXPECT_EQ(Heights(fit), (std::vector<int>{40, 66, 24, 24, 24, 24, 24, 28, 28, 28}));
    const std::vector<int> tops = Tops(fit);
    for (size_t i = 1; i < tops.size(); ++i) EXPECT_GE(tops[i] - fit.bounds[i - 1].bottom, 4) << i;
    EXPECT_LT(tops.back(), 398);
}

TEST(PageFit, WhenTheGapsAreClosedTheControlsShrinkTowardsWhatTheirContentNeeds)
{
    // 124 of the 434 are gaps, of which 4 stay above each row; the controls give the other 50.
    TPageFit fit = FitPage(FinishColumn(), 300, 8, 4);
    EXPECT_EQ(fit.height, 300);
    const std::vector<int> heights = Heights(fit);
    const std::vector<int> minimum{24, 56, 18, 18, 18, 18, 18, 20, 20, 20};
    for (size_t i = 0; i < heights.size(); ++i) EXPECT_GE(heights[i], minimum[i]) << i;
    EXPECT_LE(fit.bounds.back().bottom, 300);
}

TEST(PageFit, APageThatCannotFitKeepsEveryControlAtItsMinimumAndReportsItsHeight)
{
    // 10 × 4 of gaps and 230 of controls at their least: 270 is all the column can close up to.
    TPageFit fit = FitPage(FinishColumn(), 200, 8, 4);
    EXPECT_EQ(Heights(fit), (std::vector<int>{24, 56, 18, 18, 18, 18, 18, 20, 20, 20}));
    EXPECT_EQ(fit.height, 270);
    EXPECT_EQ(fit.bounds.back().bottom, 270);
}

TEST(PageFit, AControlWhoseTextNeedsMoreGrowsAndWhatIsBelowMovesDown)
{
    // A heading that wraps onto two lines needs 50 pixels where 40 were designed.
    auto column = FinishColumn();
    column[0].neededHeight = 50;
    column[0].minimumHeight = 50;
    TPageFit fit = FitPage(column, 543, 8, 4);
    EXPECT_EQ(fit.bounds[0], (TRect{64, 32, 720, 82}));
    EXPECT_EQ(fit.bounds[1].top, 94);
    EXPECT_EQ(fit.bounds.back().bottom, 436);
    // Lower, it still keeps its two lines.
    EXPECT_EQ(FitPage(column, 300, 8, 4).bounds[0].Height(), 50);
}

TEST(PageFit, ControlsSideBySideShareARowAndMoveTogether)
{
    // A combo box with a taller button beside it, then a label below both.
    std::vector<TFitControl> page{{{64, 68, 464, 94}, 0, 26}, {{476, 64, 616, 98}, 0, 34}, Fixed(124, 148)};
    TPageFit fit = FitPage(page, 120, 0, 4);
    // 28 too many, taken from the gaps of 64 and 26 above the rows in proportion.
    EXPECT_EQ(fit.bounds[1], (TRect{476, 43, 616, 77}));
    EXPECT_EQ(fit.bounds[0], (TRect{64, 47, 464, 73}));
    EXPECT_EQ(fit.bounds[2], (TRect{64, 96, 720, 120}));
}
