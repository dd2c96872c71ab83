#include "engine/NewTextFile.h"

#include "base/TextConvert.h"
#include "base/Win32Error.h"

#include <windows.h>

bool CreateNewAnsiTextFile(const std::wstring& path, const std::vector<std::wstring>& lines)
{
    std::string bytes;
    for (const std::wstring& line : lines) bytes += ToAnsi(line) + "\r\n";

    // CREATE_NEW decides "is it there already" and "make it" in one step, so a
    // file that appears meanwhile is never overwritten.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_FILE_EXISTS) return false;
        ThrowLastError(L"Cannot create file \"" + path + L"\"");
    }
    DWORD written = 0;
    DWORD error = ERROR_SUCCESS;
    if (!WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr))
        error = GetLastError();
    else if (written != bytes.size())
        error = ERROR_WRITE_FAULT;
    // A full disk may show up only when the last data is flushed at close.
    if (!CloseHandle(file) && error == ERROR_SUCCESS) error = GetLastError();
    if (error != ERROR_SUCCESS) {
        // A half-written file would stop every later run from writing a whole one.
        DeleteFileW(path.c_str());
        throw Win32Error(L"Cannot write file \"" + path + L"\"", error);
    }
    return true;
}
