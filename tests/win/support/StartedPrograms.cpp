#include "support/StartedPrograms.h"

#include <windows.h>

#include <fstream>
#include <iterator>

std::optional<std::wstring> AwaitMarker(const std::wstring& program, unsigned long milliseconds)
{
    const std::wstring marker = program + L".ran";
    for (const ULONGLONG end = GetTickCount64() + milliseconds; GetTickCount64() < end; Sleep(50)) {
        if (GetFileAttributesW(marker.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
        std::ifstream file(marker.c_str(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    }
    return std::nullopt;
}

bool DeleteWhenEnded(const std::wstring& program, unsigned long milliseconds)
{
    for (const ULONGLONG end = GetTickCount64() + milliseconds; GetTickCount64() < end; Sleep(50))
        if (DeleteFileW(program.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND) return true;
    return false;
}
