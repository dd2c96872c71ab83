// Stands in for a SQL Server setup in the installation scenarios: it writes
// its command line into the file /Marker= names (else into its own path with
// ".cmdline" appended), registers the instance that
// /Instance= names as a real setup leaves it in the registry, and ends with
// the exit code /ExitCode= gives (0 without one).
#include <windows.h>

#include <shellapi.h>

#include <cwchar>
#include <string>

namespace {
std::wstring Option(int argc, wchar_t** argv, const wchar_t* name)
{
    const size_t length = wcslen(name);
    for (int i = 1; i < argc; ++i)
        if (_wcsnicmp(argv[i], name, length) == 0) return argv[i] + length;
    return L"";
}

void WriteMarker(const std::wstring& path)
{
    if (path.empty()) return;
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const std::wstring line = GetCommandLineW();
    const int size = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), int(line.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), int(line.size()), bytes.data(), size, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

void RegisterInstance(const std::wstring& instance)
{
    if (instance.empty()) return;
    const std::wstring root = L"SOFTWARE\\Microsoft\\Microsoft SQL Server";
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, root.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return;
    const std::wstring instances = instance + L'\0';
    RegSetValueExW(key, L"InstalledInstances", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(instances.c_str()),
                   DWORD((instances.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    const std::wstring version = L"16.0.1000.6";
    RegSetKeyValueW(HKEY_LOCAL_MACHINE, (root + L"\\" + instance + L"\\MSSQLServer\\CurrentVersion").c_str(),
                    L"CurrentVersion", REG_SZ, version.c_str(), DWORD((version.size() + 1) * sizeof(wchar_t)));
}
}

int wmain()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    const std::wstring marker = Option(argc, argv, L"/Marker=");
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    WriteMarker(marker.empty() ? std::wstring(self) + L".cmdline" : marker);
    RegisterInstance(Option(argc, argv, L"/Instance="));
    const std::wstring exitCode = Option(argc, argv, L"/ExitCode=");
    return exitCode.empty() ? 0 : _wtoi(exitCode.c_str());
}
