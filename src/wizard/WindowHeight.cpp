/*
 * Fits the wizard's height to the work area.
 */
#include "wizard/WindowHeight.h"

#include "ui/DesignScale.h"

namespace {
constexpr int DesignWindowHeight = 782;
constexpr int WorkAreaReserve = 50;
}

int WizardWindowHeight(int workAreaHeight, int dpi)
{
    const int height = ScaleDesign(DesignWindowHeight, dpi);
    const int reserve = ScaleDesign(WorkAreaReserve, dpi);
    // With unscaled sizes, a work area of 800 is below 832 and gives 750.
    return workAreaHeight < height + reserve ? workAreaHeight - reserve : height;
}
