/*
 * Checks the bitness of the test system and how WOW64 separates the registry views: a 32-bit
 * process writes a value through the 64-bit view, then looks for it there and in its own view.
 */
#include "base/ProcessBitness.h"
#include "support/Needs32BitProcess.h"

#include <gtest/gtest.h>

namespace {
const wchar_t* const kProbeKey = L"Software\\NorvikBitnessProbe";

bool ValueVisible(REGSAM view)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kProbeKey, 0, KEY_READ | view, &key) != ERROR_SUCCESS) return false;
    bool found = RegQueryValueExW(key, L"Probe", nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return found;
}
}

TEST(ProcessBitness, TheTestWindowsIs64BitAndOnlyThe32BitBuildRunsUnderWow64)
{
    SYSTEM_INFO native{};
    GetNativeSystemInfo(&native);
    // GetNativeSystemInfo names the real processor even to a 32-bit process under WOW64, where
    // GetSystemInfo would report x86.
    EXPECT_EQ(native.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_AMD64);
    EXPECT_EQ(RunsUnderWow64(), !kIs64BitProcess);
}

TEST(ProcessBitness, A32BitProcessReadsThe64BitRegistryViewOnlyWhenItAsksForIt)
{
    SKIP_UNLESS_32BIT_PROCESS();
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kProbeKey, 0, nullptr, 0, KEY_WRITE | KEY_WOW64_64KEY, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    DWORD one = 1;
    RegSetValueExW(key, L"Probe", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
    RegCloseKey(key);

    bool seenIn64BitView = ValueVisible(KEY_WOW64_64KEY);
    bool seenInOwnView = ValueVisible(0);
    // Both answers are taken before the key is deleted. RegDeleteKeyExW is used because it can
    // name the view.
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kProbeKey, KEY_WOW64_64KEY, 0);

    EXPECT_TRUE(seenIn64BitView);
    EXPECT_FALSE(seenInOwnView);
}
