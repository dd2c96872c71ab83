#pragma once
// For tests whose meaning needs a 32-bit process on 64-bit Windows (WoW64
// redirection, the 32-bit program folders): the 64-bit test build reports them
// as skipped, with the reason, instead of passing them vacuously.

#include "base/ProcessBitness.h"

#include <gtest/gtest.h>

#define SKIP_UNLESS_32BIT_PROCESS()                                                                       \
    if (kIs64BitProcess)                                                                                  \
    GTEST_SKIP() << "needs a 32-bit process on 64-bit Windows (WoW64); this is the 64-bit test build"
