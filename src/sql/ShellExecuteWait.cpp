#include "sql/ShellExecuteWait.h"

#include "ui/Application.h"

#include <shellapi.h>

long ShellExecuteWait(HWND window, const std::wstring& program, const std::wstring& parameters, TShellWaitMode mode)
{
    SHELLEXECUTEINFOW request{sizeof(request)};
    // The caller reports a failed start with its own text; the shell's box would only say it twice.
    request.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    request.hwnd = window;
    request.lpFile = program.c_str();
    request.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    request.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&request)) return -1;
    if (!request.hProcess) return 0;  // handed to a running program: nothing to wait for
    DWORD exitCode = 0;
    if (mode == TShellWaitMode::Wait) {
        GetExitCodeProcess(request.hProcess, &exitCode);
        while (exitCode == STILL_ACTIVE && !Application().Terminated()) {
            Sleep(50);
            GetExitCodeProcess(request.hProcess, &exitCode);
            Application().ProcessMessages();
        }
    }
    CloseHandle(request.hProcess);
    return long(exitCode);
}
