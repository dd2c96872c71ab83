#include "ui/Align.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {
// The wizard's bar: 728 px wide inside its side margins, 75 px high; buttons
// 34 px high with 18 px above and below and 3 px beside them. Previous is
// docked left, the others right, from the right edge inwards in this order.
struct BarButton {
    std::string name;
    TAlign align;
    int width;
};
const std::vector<BarButton> kBar = {
    {"Update", TAlign::Right, 130}, {"Next", TAlign::Right, 130}, {"Install", TAlign::Right, 130},
    {"StopDownload", TAlign::Right, 173}, {"OK", TAlign::Right, 100}, {"Back", TAlign::Right, 100},
    {"Stop", TAlign::Right, 100}, {"Previous", TAlign::Left, 130},
};

// The left edges of the visible buttons when only `visible` are shown.
std::map<std::string, int> LeftEdges(const std::vector<std::string>& visible)
{
    std::vector<AlignItem> items;
    for (const BarButton& b : kBar) {
        bool shown = std::find(visible.begin(), visible.end(), b.name) != visible.end();
        items.push_back({b.align, shown, {0, 0, b.width, 34}, {3, 18, 3, 18}});
    }
    std::vector<TRect> placed = AlignControls({0, 0, 728, 75}, items);
    std::map<std::string, int> lefts;
    for (size_t i = 0; i < kBar.size(); ++i) {
        if (std::find(visible.begin(), visible.end(), kBar[i].name) == visible.end()) continue;
        lefts[kBar[i].name] = placed[i].left;
        EXPECT_EQ(placed[i].top, 18) << kBar[i].name;
        EXPECT_EQ(placed[i].Height(), 75 - 18 - 18) << "a docked button takes the bar's height: " << kBar[i].name;
        EXPECT_EQ(placed[i].Width(), kBar[i].width) << kBar[i].name;
    }
    return lefts;
}
}

TEST(ButtonBarDocking, VisibleButtonsCloseUpTowardsTheirEdge)
{
    struct Case {
        std::vector<std::string> visible;
        std::map<std::string, int> lefts;
    };
    const Case cases[] = {
        // A single right-hand button sits at the right edge, whichever it is.
        {{"Next"}, {{"Next", 595}}},
        {{"Stop"}, {{"Stop", 625}}},
        {{"StopDownload"}, {{"StopDownload", 552}}},
        {{"Previous", "Next"}, {{"Previous", 3}, {"Next", 595}}},
        // Next keeps the edge; Instalovat closes up beside it, Previous stays left.
        {{"Previous", "Install", "Next"}, {{"Previous", 3}, {"Next", 595}, {"Install", 459}}},
        // Hidden buttons between two visible ones leave no gap.
        {{"Update", "Stop"}, {{"Update", 595}, {"Stop", 489}}},
        {{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(LeftEdges(c.visible), c.lefts) << "visible: " << c.visible.size();
}

TEST(ButtonBarDocking, RightDockedButtonsKeepTheirOrderFromTheRightEdge)
{
    // As many as fit in the bar side by side.
    const std::vector<std::string> shown = {"Update", "Next", "Install", "StopDownload", "OK"};
    std::map<std::string, int> lefts = LeftEdges(shown);
    int right = 728;
    for (const std::string& name : shown) {
        const int width = std::find_if(kBar.begin(), kBar.end(), [&](const BarButton& b) { return b.name == name; })->width;
        EXPECT_EQ(lefts[name], right - 3 - width) << name;
        right = lefts[name] - 3;
    }
}
