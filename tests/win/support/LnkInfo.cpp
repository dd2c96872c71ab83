#include "support/LnkInfo.h"

#include <windows.h>

#include <fstream>
#include <iterator>

namespace {
constexpr wchar_t kLnkInfo[] = L"Z:\\usr\\bin\\lnkinfo";
constexpr wchar_t kShell[] = L"Z:\\bin\\sh";

// Wine's own export: the Linux path of an existing Windows one.
std::optional<std::wstring> UnixPath(const std::wstring& path)
{
    using UnixFileName = char*(CDECL*)(const wchar_t*);
    const auto unixFileName = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixFileName) return std::nullopt;
    char* name = unixFileName(path.c_str());
    if (!name) return std::nullopt;
    wchar_t wide[MAX_PATH * 4] = {};
    MultiByteToWideChar(CP_UTF8, 0, name, -1, wide, MAX_PATH * 4);
    HeapFree(GetProcessHeap(), 0, name);
    return std::wstring(wide);
}

std::wstring TempFolder()
{
    wchar_t folder[MAX_PATH + 1];
    return std::wstring(folder, GetTempPathW(MAX_PATH + 1, folder));
}

std::string ReadBytes(const std::wstring& path)
{
    std::ifstream file(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
}

// Wine starts a Linux program without a process handle to wait on, and hands
// it files but not pipes as its output: so a shell writes the report under
// another name and renames it when lnkinfo has finished.
std::optional<std::string> LnkInfoReport(const std::wstring& fileName)
{
    if (GetFileAttributesW(kLnkInfo) == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    const std::wstring reportName = L"norvik-lnkinfo-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
    const std::optional<std::wstring> link = UnixPath(fileName);
    const std::optional<std::wstring> temp = UnixPath(TempFolder());
    if (!link || !temp) return std::nullopt;
    const std::wstring report = *temp + L"/" + reportName;
    std::wstring commandLine = L"sh -c \"lnkinfo '" + *link + L"' >'" + report + L".part' 2>&1; mv '" + report +
                               L".part' '" + report + L"'\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(kShell, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return std::nullopt;
    if (process.hThread) CloseHandle(process.hThread);
    if (process.hProcess) CloseHandle(process.hProcess);

    const std::wstring reportFile = TempFolder() + reportName;
    for (const ULONGLONG end = GetTickCount64() + 10000; GetTickCount64() < end; Sleep(20)) {
        if (GetFileAttributesW(reportFile.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
        std::string text = ReadBytes(reportFile);
        DeleteFileW(reportFile.c_str());
        return text;
    }
    return std::string("lnkinfo gave no report within 10 s");
}
