// Started by the program-start tests: leaves "<its own path>.ran" holding the
// command line it was given, so that a test sees which program ran and how,
// and before it "<its own path>.whence": its process id, the id and program
// name of the process that started it, and the folder it started in, one a line.
#include <windows.h>
#include <tlhelp32.h>

#include <string>

namespace {
bool WriteWhole(const std::wstring& path, const std::wstring& text)
{
    // Written under another name first, so that a test never reads half a file.
    const std::wstring partial = path + L".part";
    HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    WriteFile(file, text.data(), DWORD(text.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
    // A later run of the same program replaces what an earlier one left.
    return MoveFileExW(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// The id and program name of the process that started this one; the name is
// empty when that process has ended meanwhile.
std::wstring Parent()
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return L"0\n";
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    DWORD parent = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (entry.th32ProcessID == GetCurrentProcessId()) parent = entry.th32ParentProcessID;
    std::wstring name;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (entry.th32ProcessID == parent) name = entry.szExeFile;
    CloseHandle(snapshot);
    return std::to_wstring(parent) + L"\n" + name;
}
}

int main()
{
    wchar_t self[MAX_PATH];
    const std::wstring path(self, GetModuleFileNameW(nullptr, self, MAX_PATH));
    wchar_t folder[MAX_PATH];
    const std::wstring workingFolder(folder, GetCurrentDirectoryW(MAX_PATH, folder));
    const std::wstring whence = std::to_wstring(GetCurrentProcessId()) + L"\n" + Parent() + L"\n" + workingFolder;
    if (!WriteWhole(path + L".whence", whence)) return 1;
    return WriteWhole(path + L".ran", GetCommandLineW()) ? 0 : 1;
}
