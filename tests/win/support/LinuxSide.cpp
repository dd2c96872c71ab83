/*
 * Reaches the Linux side from a Windows program: UnixPath translates a path through an export of
 * kernel32.dll, and StartLinuxProgram hands a Linux program to CreateProcessW. Neither keeps state
 * between calls.
 */
#include "support/LinuxSide.h"

#include <windows.h>

std::optional<std::wstring> UnixPath(const std::wstring& path)
{
    using UnixFileName = char*(CDECL*)(const wchar_t*);
    // Looked up at run time because Windows itself has no such export; linking to it would keep
    // the tests from starting there.
    const auto unixFileName = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixFileName) return std::nullopt;
    char* name = unixFileName(path.c_str());
    if (!name) return std::nullopt;
    wchar_t wide[MAX_PATH * 4] = {};
    MultiByteToWideChar(CP_UTF8, 0, name, -1, wide, MAX_PATH * 4);
    // Wine allocates the name on the process heap and leaves it to the caller to free.
    HeapFree(GetProcessHeap(), 0, name);
    return std::wstring(wide);
}

bool StartLinuxProgram(const wchar_t* program, std::wstring commandLine)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    // Success can come without handles, so each is closed only if there is one.
    if (process.hThread) CloseHandle(process.hThread);
    if (process.hProcess) CloseHandle(process.hProcess);
    return true;
}
