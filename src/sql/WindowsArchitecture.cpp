/*
 * Asks Windows for its own processor architecture and version and hands them to the variant
 * filters in their terms.
 */
#include "sql/WindowsArchitecture.h"

#include <windows.h>

namespace {
// GetNativeSystemInfo, unlike GetSystemInfo, describes the real system even to a 32-bit process
// under WOW64.
WORD NativeArchitecture()
{
    SYSTEM_INFO info{};
    GetNativeSystemInfo(&info);
    return info.wProcessorArchitecture;
}
}

bool IsWindows64()
{
    return NativeArchitecture() == PROCESSOR_ARCHITECTURE_AMD64;
}

TWindowsInfo CurrentWindows()
{
    TWindowsInfo windows;
    switch (NativeArchitecture()) {
    case PROCESSOR_ARCHITECTURE_INTEL: windows.Architecture = TWindowsArchitecture::X86; break;
    case PROCESSOR_ARCHITECTURE_AMD64: windows.Architecture = TWindowsArchitecture::X64; break;
    default: windows.Architecture = TWindowsArchitecture::Other; break;
    }
    // The call requires its structure size to be filled in beforehand.
    OSVERSIONINFOW os{sizeof(os)};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    GetVersionExW(&os);
#pragma GCC diagnostic pop
    windows.Major = int(os.dwMajorVersion);
    windows.Minor = int(os.dwMinorVersion);
    return windows;
}
