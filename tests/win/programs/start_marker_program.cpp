// Started by the program-start tests: leaves "<its own path>.ran" holding the
// command line it was given, so that a test sees which program ran and how.
#include <windows.h>

#include <string>

int main()
{
    wchar_t self[MAX_PATH];
    const std::wstring path(self, GetModuleFileNameW(nullptr, self, MAX_PATH));
    const wchar_t* commandLine = GetCommandLineW();
    // Written under another name first, so that a test never reads half a marker.
    const std::wstring partial = path + L".part";
    HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    WriteFile(file, commandLine, DWORD(wcslen(commandLine) * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
    return MoveFileW(partial.c_str(), (path + L".ran").c_str()) ? 0 : 1;
}
