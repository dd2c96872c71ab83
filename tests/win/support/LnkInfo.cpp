/*
 * Has a Linux shell run lnkinfo on a shortcut and fetches the output through a file in the temp
 * folder. That file goes by two paths: the shell writes it under its Linux path, while
 * LnkInfoReport polls for it, reads it and deletes it under its Windows path.
 */
#include "support/LnkInfo.h"

#include "support/LinuxSide.h"

#include <windows.h>

#include <fstream>
#include <iterator>

namespace {
constexpr wchar_t kLnkInfo[] = L"Z:\\usr\\bin\\lnkinfo";
constexpr wchar_t kShell[] = L"Z:\\bin\\sh";

std::wstring TempFolder()
{
    wchar_t folder[MAX_PATH + 1];
    // GetTempPathW returns the length without the terminator, and the path ends in a backslash, so
    // a file name can follow directly.
    return std::wstring(folder, GetTempPathW(MAX_PATH + 1, folder));
}

std::string ReadBytes(const std::wstring& path)
{
    std::ifstream file(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
}

// Wine hands a Linux program files but not pipes as its output: so a shell writes the report under
// another name and renames it when lnkinfo has finished.
std::optional<std::string> LnkInfoReport(const std::wstring& fileName)
{
    if (GetFileAttributesW(kLnkInfo) == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    // The process id keeps test programs that run at the same time from taking each other's
    // reports.
    const std::wstring reportName = L"norvik-lnkinfo-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
    const std::optional<std::wstring> link = UnixPath(fileName);
    const std::optional<std::wstring> temp = UnixPath(TempFolder());
    if (!link || !temp) return std::nullopt;
    const std::wstring report = *temp + L"/" + reportName;
    // In process 42 with the temp folder /t, the output goes to /t/norvik-lnkinfo-42.txt.part and
    // is then moved to the name without .part. The semicolon lets mv run even when lnkinfo fails,
    // so its error text, joined in by 2>&1, comes back as the report.
    std::wstring commandLine = L"sh -c \"lnkinfo '" + *link + L"' >'" + report + L".part' 2>&1; mv '" + report +
                               L".part' '" + report + L"'\"";
    if (!StartLinuxProgram(kShell, std::move(commandLine))) return std::nullopt;

    const std::wstring reportFile = TempFolder() + reportName;
    for (const ULONGLONG end = GetTickCount64() + 10000; GetTickCount64() < end; Sleep(20)) {
        if (GetFileAttributesW(reportFile.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
        std::string text = ReadBytes(reportFile);
        DeleteFileW(reportFile.c_str());
        return text;
    }
    // A timeout gives a text, not none, so that a caller does not take it for a missing lnkinfo.
    return std::string("lnkinfo gave no report within 10 s");
}
