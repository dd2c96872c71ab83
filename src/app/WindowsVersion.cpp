/*
 * Compares the major number first: 6.3 required on 10.0 gives false.
 */
#include "app/WindowsVersion.h"

bool NeedsNewerWindows(int requiredMajor, int requiredMinor, int osMajor, int osMinor)
{
    if (requiredMajor == -1) return false;
    return requiredMajor > osMajor || (requiredMajor == osMajor && requiredMinor > osMinor);
}
