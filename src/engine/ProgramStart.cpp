#include "engine/ProgramStart.h"

#include <windows.h>
#include <shellapi.h>

std::wstring FindExecutableFor(const std::wstring& file)
{
    wchar_t program[MAX_PATH] = {};
    const auto result = reinterpret_cast<INT_PTR>(FindExecutableW(file.c_str(), nullptr, program));
    return result > 32 ? std::wstring(program) : std::wstring();
}

bool StartProgram(const std::wstring& program)
{
    if (program.empty()) return false;
    // Named and quoted both: an unquoted command line with a blank in its path
    // would start C:\Program.exe for C:\Program Files\..., if one were there.
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_FORCEONFEEDBACK;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}
