/*
 * Scales 96-DPI lengths, rounding halves away from zero: 2 at 120 DPI gives 3, -2 gives -3.
 */
#include "ui/DesignScale.h"

int ScaleDesign(int designPixels, int dpi)
{
    long long scaled = (long long)designPixels * dpi;
    return int((scaled + (scaled >= 0 ? 48 : -48)) / 96);
}
