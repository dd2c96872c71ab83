#pragma once
#include <functional>

// The arithmetic that sizes the installer's message box to its texts.
// Every length is in device pixels; design lengths are scaled by `dpi`.

struct TextExtent {
    int right = 0;   // right edge of the measured rectangle
    int height = 0;  // measured height
};

struct MessageBoxMeasures {
    int dpi = 96;
    int textAreaWidth = 0;             // width of the text area before the window is shrunk
    bool hasText = false;
    int textLineHeight = 0;            // height of "X" in the message font
    bool hasHeading = false;
    int headingLineHeight = 0;         // height of "X" in the heading font
    int headingWidthDefaultFont = 0;   // one-line width of the heading in the surface's default font
    int screenWidth = 0;
    int screenHeight = 0;
    // Word-wrapped measures within a rectangle of the given width.
    std::function<TextExtent(int width)> measureText;
    std::function<TextExtent(int width)> measureHeading;
};

struct MessageBoxSize {
    int width = 0;   // outer window size
    int height = 0;
};

MessageBoxSize ComputeMessageBoxSize(const MessageBoxMeasures& m);

// Left edges of the three buttons, centred in the bar with 22-pixel gaps;
// hidden buttons take no room. Design pixels in, design pixels out.
struct ButtonLefts {
    int ok = 0, cancel = 0, all = 0;
};
ButtonLefts LayoutMessageButtons(int barWidth, int buttonWidth, bool cancelVisible, bool allVisible);

// Rounds value × 105 / 100 to the nearest integer, a half to the even neighbour.
int WidenByFivePercent(int value);

// Design lengths of the box, shared with the form that shows it.
namespace MessageBoxDesign {
inline constexpr int TextAreaWidth = 471;
inline constexpr int ButtonBarHeight = 58;
inline constexpr int ButtonWidth = 120;
inline constexpr int ButtonHeight = 40;
inline constexpr int ButtonTop = 12;
inline constexpr int ButtonGap = 22;
inline constexpr int MaxHeadingWidth = 700;
inline constexpr int MinHeight = 64;
inline constexpr int FrameStrip = 5;
inline constexpr int HeadingHeight = 45;
inline constexpr int LabelMarginSide = 7;
inline constexpr int LabelMarginTop = 10;
inline constexpr int LabelMarginBottom = 3;
inline constexpr int FontHeight = 19;
}
