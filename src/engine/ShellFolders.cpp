#include "engine/ShellFolders.h"

#include <windows.h>

namespace {
constexpr wchar_t kShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
// REG_EXPAND_SZ comes expanded under this type too.
constexpr DWORD kText = RRF_RT_REG_SZ;

std::wstring ReadText(HKEY key, const wchar_t* valueName)
{
    // The value may grow between asking for its size and reading it; then ask again.
    for (;;) {
        DWORD bytes = 0;
        if (RegGetValueW(key, nullptr, valueName, kText, nullptr, nullptr, &bytes) != ERROR_SUCCESS) return {};
        std::wstring text(bytes / sizeof(wchar_t), L'\0');
        const LSTATUS status = RegGetValueW(key, nullptr, valueName, kText, nullptr, text.data(), &bytes);
        if (status == ERROR_MORE_DATA) continue;
        if (status != ERROR_SUCCESS) return {};
        text.resize(wcsnlen(text.c_str(), text.size()));
        return text;
    }
}
}

std::wstring ShellFolder(const wchar_t* valueName)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kShellFolders, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return {};
    std::wstring folder = ReadText(key, valueName);
    RegCloseKey(key);
    return folder;
}
