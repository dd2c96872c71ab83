#pragma once
#include <vector>

// How a control docks inside its parent, as in the windowing framework the
// forms were designed in: top, bottom, left and right edges are taken in the
// order the controls were added, the client-aligned ones fill what is left.
enum class TAlign { None, Top, Bottom, Left, Right, Client };

struct TRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const TRect&) const = default;
};

struct TMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct AlignItem {
    TAlign align = TAlign::None;
    bool visible = true;
    TRect bounds;      // current bounds; the size across the docked edge is kept
    TMargins margins;  // space kept free around the control
};

// Places every aligned, visible item inside the container's client rectangle
// and returns the new bounds (unaligned and hidden items keep theirs).
std::vector<TRect> AlignControls(const TRect& client, const std::vector<AlignItem>& items);
