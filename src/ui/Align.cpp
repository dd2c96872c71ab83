/*
 * Computes docked positions by cutting strips off a shrinking rectangle. AlignControls goes
 * through the items once per docking side, and Place puts one item into the space left and reduces
 * that space for the next. No window is touched; the caller gets the new rectangles by item index.
 */
#include "ui/Align.h"

#include <algorithm>

namespace {
TRect Place(TRect& space, const AlignItem& item)
{
    const TMargins& m = item.margins;
    const int width = item.bounds.Width();
    const int height = item.bounds.Height();
    TRect r;
    switch (item.align) {
    case TAlign::Top:
        r = {space.left + m.left, space.top + m.top, space.right - m.right, space.top + m.top + height};
        // With space.top 0, height 20 and margins of 5 the item spans 5 to 25 and the space then
        // starts at 30. The limit keeps the space from turning inside out when the item is taller
        // than what is left.
        space.top = std::min(space.bottom, r.bottom + m.bottom);
        break;
    case TAlign::Bottom:
        r = {space.left + m.left, space.bottom - m.bottom - height, space.right - m.right, space.bottom - m.bottom};
        space.bottom = std::max(space.top, r.top - m.top);
        break;
    case TAlign::Left:
        r = {space.left + m.left, space.top + m.top, space.left + m.left + width, space.bottom - m.bottom};
        space.left = std::min(space.right, r.right + m.right);
        break;
    case TAlign::Right:
        r = {space.right - m.right - width, space.top + m.top, space.right - m.right, space.bottom - m.bottom};
        space.right = std::max(space.left, r.left - m.left);
        break;
    // The space is not reduced here, so several client items get the same area and overlap.
    case TAlign::Client:
        r = {space.left + m.left, space.top + m.top, space.right - m.right, space.bottom - m.bottom};
        break;
    case TAlign::None:
        return item.bounds;
    }
    // Where the margins exceed the space, the size becomes zero instead of negative.
    r.right = std::max(r.left, r.right);
    r.bottom = std::max(r.top, r.bottom);
    return r;
}
}

std::vector<TRect> AlignControls(const TRect& client, const std::vector<AlignItem>& items)
{
    std::vector<TRect> result(items.size());
    for (size_t i = 0; i < items.size(); ++i) result[i] = items[i].bounds;

    TRect space = client;
    // The side comes before the item order: a top item added last still spans the full width above
    // the left and right ones.
    for (TAlign pass : {TAlign::Top, TAlign::Bottom, TAlign::Left, TAlign::Right, TAlign::Client})
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].visible && items[i].align == pass) result[i] = Place(space, items[i]);
    return result;
}
