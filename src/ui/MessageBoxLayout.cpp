/*
 * Works out the message box's outer size from measures its caller supplies, and the places of its
 * buttons. The wrapped text sets a first width and height, the heading adds height and may widen
 * the box, then the button bar, five percent of width and the limits follow. No window is touched
 * here.
 */
#include "ui/MessageBoxLayout.h"

#include "ui/DesignScale.h"

#include <algorithm>

using namespace MessageBoxDesign;

int WidenByFivePercent(int value)
{
    long long scaled = (long long)value * 105;
    long long quotient = scaled / 100, remainder = scaled % 100;
    // A tie goes to the even neighbour: 110 gives 115.5 and becomes 116, 130 gives 136.5 and
    // becomes 136.
    if (remainder > 50 || (remainder == 50 && quotient % 2 != 0)) ++quotient;
    return int(quotient);
}

MessageBoxSize ComputeMessageBoxSize(const MessageBoxMeasures& m)
{
    auto px = [&](int design) { return ScaleDesign(design, m.dpi); };
    const int w0 = m.textAreaWidth;
    // The window has just been shrunk to nothing, so the button bar is as wide as nothing too.
    const int barWidthWhileShrunk = 0;
    int width = 0, height = 0;

    if (m.hasText) {
        TextExtent text = m.measureText(w0);
        height = m.textLineHeight + text.height + px(20);
        width = text.right + px(30);
    }

    if (m.hasHeading) {
        int rectRight = w0;
        const int headingWidth = m.headingWidthDefaultFont + px(50);
        if (w0 < headingWidth) {
            rectRight = headingWidth;
            if (rectRight > px(MaxHeadingWidth)) {
                rectRight = px(MaxHeadingWidth);
                width = barWidthWhileShrunk + px(MaxHeadingWidth);
            }
        }
        TextExtent heading = m.measureHeading(rectRight);
        height += m.headingLineHeight + heading.height + px(LabelMarginTop) + px(LabelMarginBottom);
        // At 96 dpi, a heading 600 wide with w0 at 471 wraps within 650, and a box narrower than
        // 680 becomes 700.
        if (width < rectRight + px(30)) width = rectRight + px(50);
    }

    height += px(30) + px(ButtonBarHeight);
    width = WidenByFivePercent(width);

    const int minWidth = 3 * px(ButtonWidth) + px(100);
    const int maxWidth = m.screenWidth - px(50);
    const int maxHeight = m.screenHeight - px(50);
    // The minimum is applied last, so it wins on a screen too small for both limits.
    width = std::max(minWidth, std::min(width, maxWidth));
    height = std::max(px(MinHeight), std::min(height, maxHeight));
    return {width, height};
}

ButtonLefts LayoutMessageButtons(int barWidth, int buttonWidth, bool cancelVisible, bool allVisible)
{
    const int gap = ButtonGap;
    int group = buttonWidth;
    if (cancelVisible) group += buttonWidth + gap;
    if (allVisible) group += buttonWidth + gap;
    ButtonLefts lefts;
    lefts.ok = (barWidth - group) / 2;
    lefts.cancel = lefts.ok + buttonWidth + gap;
    // Without Cancel the third button takes its place: a bar of 500 and buttons of 120 give ok 119
    // and all 261.
    lefts.all = (cancelVisible ? lefts.cancel : lefts.ok) + buttonWidth + gap;
    return lefts;
}
