#pragma once

// Height of the wizard window in device pixels: 782 design pixels, or the
// work area less 50 when the work area is lower than 832.
int WizardWindowHeight(int workAreaHeight, int dpi);
