#pragma once
// The one place that knows whether this process is 32- or 64-bit. The shipped
// program is 32-bit; a 64-bit build of the same sources exists only to run the
// tests where Wine cannot run 32-bit programs. Code whose meaning differs by
// bitness (registry views, the 32-bit program folders) asks here.

#include <windows.h>

inline constexpr bool kIs64BitProcess = sizeof(void*) == 8;

// True for a 32-bit process on 64-bit Windows, whose registry reads and
// system-folder paths Windows redirects.
inline bool RunsUnderWow64()
{
    if constexpr (kIs64BitProcess) return false;
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}
