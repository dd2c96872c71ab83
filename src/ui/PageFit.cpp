/*
 * Fits a page's controls into a given height by arithmetic on rows. Rows groups controls that
 * overlap vertically, and FitPage lists the gaps and row heights with the least each may shrink
 * to. Shrink then takes the excess from the gaps and, for what they cannot give, from the rows.
 * Finally the rows are stacked from the top and each control is placed at its designed offset
 * within its row.
 */
#include "ui/PageFit.h"

#include <algorithm>
#include <numeric>

namespace {
struct TRow {
    std::vector<size_t> members;
    int top = 0;          // as designed
    int bottom = 0;       // as designed
    int height = 0;       // grown to what its members need
    int minimumHeight = 0;
};

int GrownHeight(const TFitControl& control)
{
    return std::max(control.bounds.Height(), control.neededHeight);
}

std::vector<TRow> Rows(const std::vector<TFitControl>& controls)
{
    std::vector<size_t> order(controls.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        // Equal tops keep the order given, so the result does not depend on how std::sort treats
        // ties.
        return controls[a].bounds.top != controls[b].bounds.top ? controls[a].bounds.top < controls[b].bounds.top
                                                                 : a < b;
    });
    std::vector<TRow> rows;
    int rowBottom = 0;
    for (size_t index : order) {
        const TRect& r = controls[index].bounds;
        // Controls at 0 to 20, 10 to 40 and 40 to 60 make two rows: the second starts above 20 and
        // joins the first, the third only touches 40 and opens a new row.
        if (rows.empty() || r.top >= rowBottom) {
            rows.push_back({{}, r.top, r.top, 0, 0});
            rowBottom = r.top;
        }
        rows.back().members.push_back(index);
        rowBottom = std::max(rowBottom, r.bottom);
        rows.back().bottom = rowBottom;
    }
    for (TRow& row : rows)
        for (size_t index : row.members) {
            const int offset = controls[index].bounds.top - row.top;
            // The offset counts too: a control 10 below the row's top that needs 50 makes the row
            // at least 60 high.
            row.height = std::max(row.height, offset + GrownHeight(controls[index]));
            row.minimumHeight = std::max(row.minimumHeight,
                                         offset + std::min(GrownHeight(controls[index]), controls[index].minimumHeight));
        }
    return rows;
}

// Takes `excess` from `values` down to `floors`, from each in proportion to
// what it can give; returns what could not be taken.
int Shrink(std::vector<int>& values, const std::vector<int>& floors, int excess)
{
    long long slack = 0;
    for (size_t i = 0; i < values.size(); ++i) slack += values[i] - floors[i];
    // Also keeps the division below from a slack of zero.
    if (excess <= 0 || slack <= 0) return std::max(0, excess);
    const long long take = std::min<long long>(excess, slack);
    long long taken = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        // Rounds down, so no value passes its floor. Three values of 10 with floors of 0 and an
        // excess of 10 give 3 each, and the loop below takes the missing 1 from the first: 6, 7,
        // 7.
        const long long part = (values[i] - floors[i]) * take / slack;
        values[i] -= int(part);
        taken += part;
    }
    // What the rounding down left goes to the first that can still give.
    for (size_t i = 0; i < values.size() && taken < take; ++i)
        while (values[i] > floors[i] && taken < take) {
            --values[i];
            ++taken;
        }
    return excess - int(take);
}
}

TPageFit FitPage(const std::vector<TFitControl>& controls, int availableHeight, int bottomSpace, int minimumGap)
{
    TPageFit fit;
    fit.bounds.resize(controls.size());
    const std::vector<TRow> rows = Rows(controls);

    // The space above each row as designed (a row that grows moves the rows below), and below the last.
    std::vector<int> gaps, gapFloors, heights, heightFloors;
    int previousBottom = 0;
    for (const TRow& row : rows) {
        gaps.push_back(std::max(0, row.top - previousBottom));
        // A gap designed smaller than minimumGap keeps its designed size instead of growing to it.
        gapFloors.push_back(std::min(gaps.back(), minimumGap));
        heights.push_back(row.height);
        heightFloors.push_back(row.minimumHeight);
        previousBottom = row.bottom;
    }
    gaps.push_back(bottomSpace);
    // The space below the last row may be used up entirely.
    gapFloors.push_back(0);

    int total = std::accumulate(gaps.begin(), gaps.end(), 0) + std::accumulate(heights.begin(), heights.end(), 0);
    // With room to spare the excess is negative and Shrink changes nothing.
    int excess = Shrink(gaps, gapFloors, total - availableHeight);
    // What even the rows cannot give is left over, and fit.height then exceeds availableHeight.
    Shrink(heights, heightFloors, excess);

    int top = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        top += gaps[r];
        for (size_t index : rows[r].members) {
            const TFitControl& control = controls[index];
            const int offset = control.bounds.top - rows[r].top;
            // A control grown to 60 at offset 10 gets 40 in a row shrunk to 50.
            const int height = std::max(std::min(GrownHeight(control), heights[r] - offset),
                                        std::min(GrownHeight(control), control.minimumHeight));
            // Stored by the control's own index, so the caller's order survives the sorting.
            fit.bounds[index] = {control.bounds.left, top + offset, control.bounds.right, top + offset + height};
        }
        top += heights[r];
    }
    fit.height = top + gaps.back();
    return fit;
}
