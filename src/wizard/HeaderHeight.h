#pragma once

// The header's height in design pixels: 115 as designed, or lower when the
// tallest page could not show its content below it otherwise, but never
// lower than a logo still reads at. `pageArea` is what the pages have below
// the header of designed height, `tallestPage` the least the tallest page
// needs.
int FittedHeaderHeight(int pageArea, int tallestPage);

// The width of a header logo drawn at `headerHeight`, keeping its proportions.
int LogoWidth(int headerHeight);
