/*
 * Starts real programs through ShellExecuteWait and checks the exit code it returns, the -1 for a
 * program that cannot be started, and the handling of window messages during the wait. The
 * signature check is tried on an unsigned program built with the tests. The architecture functions
 * are compared with what Windows itself reports.
 */
#include "sql/InstallerSignature.h"
#include "sql/ShellExecuteWait.h"
#include "sql/WindowsArchitecture.h"
#include "support/BuiltPrograms.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

TEST(ShellExecuteWait, ReturnsTheProgramsExitCodeOrMinusOne)
{
    EXPECT_EQ(ShellExecuteWait(nullptr, L"cmd.exe", L"/c exit 0", TShellWaitMode::Wait), 0);
    // A code above 255 must come back whole, not cut to one byte.
    EXPECT_EQ(ShellExecuteWait(nullptr, L"cmd.exe", L"/c exit 3010", TShellWaitMode::Wait), 3010);
    EXPECT_EQ(ShellExecuteWait(nullptr, L"C:\\no such folder\\setup.exe", L"", TShellWaitMode::Wait), -1);
}

// Outside the test because a window procedure is a plain function and cannot reach a test's
// locals.
int handledWhileWaiting = 0;

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP) ++handledWhileWaiting;
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(ShellExecuteWait, KeepsHandlingTheWindowsMessagesWhileItWaits)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = CountingProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"SqlWaitProbe";
    RegisterClassW(&windowClass);
    const HWND window = CreateWindowW(L"SqlWaitProbe", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    // Posted, not sent: the message stays in this thread's queue until the wait fetches it,
    // whereas a sent one would be counted at once and prove nothing.
    PostMessageW(window, WM_APP, 0, 0);
    // Long enough for several rounds of the 50 ms wait.
    EXPECT_EQ(ShellExecuteWait(window, L"cmd.exe", L"/c ping -n 2 127.0.0.1 >nul & exit 7", TShellWaitMode::Wait), 7);
    EXPECT_EQ(handledWhileWaiting, 1);
    DestroyWindow(window);
}

TEST(VerifyInstallerSignature, RefusesAnUnsignedProgram)
{
    const TSignatureVerdict verdict = VerifyInstallerSignature(BuiltProgram(L"unversioned_program.exe"));
    EXPECT_FALSE(verdict.Trusted);
    EXPECT_NE(verdict.Reason.find(L"signature not verified"), std::wstring::npos);
}

TEST(WindowsArchitecture, IsTheNativeOneEvenForA32BitProcess)
{
    SYSTEM_INFO native{};
    // Describes the machine even to a 32-bit process, to which GetSystemInfo would report a 32-bit
    // processor.
    GetNativeSystemInfo(&native);
    EXPECT_EQ(IsWindows64(), native.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64);
    const TWindowsInfo windows = CurrentWindows();
    EXPECT_EQ(windows.Architecture == TWindowsArchitecture::X64, IsWindows64());
    EXPECT_GE(windows.Major, 6);
}

} // namespace
