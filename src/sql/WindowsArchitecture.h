#pragma once
#include "sql/VariantFilter.h"

// True when Windows itself is 64-bit x64, also for the installer's 32-bit process.
bool IsWindows64();

// The architecture and version of this Windows, for the variant filters.
TWindowsInfo CurrentWindows();
