/*
 * Trades header height for page room and scales the logo to match, in whole pixels.
 */
#include "wizard/HeaderHeight.h"

#include <algorithm>

namespace {
constexpr int kDesignHeight = 115;
constexpr int kLeastHeight = 52;
constexpr int kLogoDesignWidth = 240;
}

int FittedHeaderHeight(int pageArea, int tallestPage)
{
    // A page area of 500 and a tallest page of 530 give 115 - 30 = 85.
    return kDesignHeight - std::clamp(tallestPage - pageArea, 0, kDesignHeight - kLeastHeight);
}

int LogoWidth(int headerHeight)
{
    // Adding half the divisor rounds to nearest: height 52 gives 109, where plain division gives
    // 108.
    return (kLogoDesignWidth * headerHeight + kDesignHeight / 2) / kDesignHeight;
}
