#pragma once
#include "ui/Align.h"

#include <vector>

// A page's controls placed from the top down, in design pixels. The designed
// places are kept where the page has room for them; a page lower than its
// design closes up the space between its rows first and then shrinks the rows
// that can show their content in less; a control whose content needs more
// than its designed height grows, and the rows below it move down.
struct TFitControl {
    TRect bounds;        // as designed
    int neededHeight;    // what its content needs; more than the design makes it grow
    int minimumHeight;   // the least it can show its content in
};

struct TPageFit {
    std::vector<TRect> bounds;  // one for each control, in the order given
    int height = 0;             // from the page's top to the last row's bottom, plus the bottom space
};

// Controls that overlap vertically share a row and move together. `bottomSpace`
// is kept below the last row when there is room for it, `minimumGap` between
// rows always.
TPageFit FitPage(const std::vector<TFitControl>& controls, int availableHeight, int bottomSpace, int minimumGap);
