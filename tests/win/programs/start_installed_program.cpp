// Started by the desktop-shell tests as a second installer process: starts the
// installed client of a folder as the installer's end does, and leaves the
// log's lines (UTF-16, one a line) in a file.
//   start_installed_program <installation folder> <log file>
#include "engine/InstalledProgram.h"
#include "log/InstallLog.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc != 3) return 2;
    TInstallLog log;
    InstallLog = &log;
    StartInstalledProgram(argv[1]);
    InstallLog = nullptr;
    std::wstring text;
    for (const std::wstring& line : log.Log()) text += line + L"\n";
    HANDLE file = CreateFileW(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    const BOOL wrote = WriteFile(file, text.data(), DWORD(text.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
    return wrote ? 0 : 1;
}
