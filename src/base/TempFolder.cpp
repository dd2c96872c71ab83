/*
 * Reads the folder into a fixed buffer and adds the final backslash if absent.
 */
#include "base/TempFolder.h"

#include <windows.h>

std::wstring TempFolderPath()
{
    wchar_t buffer[MAX_PATH + 1];
    DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    std::wstring path(buffer, length);
    if (path.empty() || path.back() != L'\\') path += L'\\';
    return path;
}
