#pragma once

// Whether a description asking for Windows major.minor needs a newer system
// than osMajor.osMinor; a required major of -1 switches the test off.
bool NeedsNewerWindows(int requiredMajor, int requiredMinor, int osMajor, int osMinor);
