/*
 * Reads the files a started test program leaves beside itself, .ran and .whence, and waits until
 * the program's own file can be deleted. StartedFrom does not wait, so call it after AwaitMarker
 * has returned a text. The two waiting functions look every 50 ms until their time is up.
 */
#include "support/StartedPrograms.h"

#include <windows.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace {
// Takes the bytes as UTF-16 units without conversion, so 12 bytes make 6 characters; an odd last
// byte is dropped.
std::optional<std::wstring> WideFile(const std::wstring& path)
{
    std::ifstream file(path.c_str(), std::ios::binary);
    if (!file) return std::nullopt;
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
}
}

std::optional<std::wstring> AwaitMarker(const std::wstring& program, unsigned long milliseconds)
{
    const std::wstring marker = program + L".ran";
    // With a time of 0 the loop body does not run at all, so even an existing marker gives none.
    for (const ULONGLONG end = GetTickCount64() + milliseconds; GetTickCount64() < end; Sleep(50)) {
        if (GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES) return WideFile(marker);
    }
    return std::nullopt;
}

std::optional<TStartedFrom> StartedFrom(const std::wstring& program)
{
    const std::optional<std::wstring> text = WideFile(program + L".whence");
    if (!text) return std::nullopt;
    std::wistringstream lines(*text);
    TStartedFrom started;
    std::wstring line;
    std::getline(lines, line);
    // The order of the lines is fixed: process id, parent id, parent program, working folder.
    // std::stoul throws when a line does not begin with a number.
    started.processId = std::stoul(line);
    std::getline(lines, line);
    started.parentId = std::stoul(line);
    std::getline(lines, started.parentProgram);
    std::getline(lines, started.workingFolder);
    return started;
}

bool DeleteWhenEnded(const std::wstring& program, unsigned long milliseconds)
{
    // Windows refuses to delete the file of a running program, so each failure is tried again; a
    // file already gone counts as deleted.
    for (const ULONGLONG end = GetTickCount64() + milliseconds; GetTickCount64() < end; Sleep(50))
        if (DeleteFileW(program.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND) return true;
    return false;
}
