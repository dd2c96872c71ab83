#pragma once

// Design pixels (96-DPI pixels) in device pixels at `dpi`, rounded half away from zero.
int ScaleDesign(int designPixels, int dpi);
