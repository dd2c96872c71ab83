/*
 * Swaps two of the current user's registry values for the lifetime of an object. The constructor
 * reads both old values into saved_ before it writes either, and the destructor writes them back.
 * In Write an empty optional means delete, which restores a value that was absent before. Remove
 * relies on the same rule and leaves saved_ alone, so a removed value comes back too.
 */
#include "support/ShellFoldersRedirect.h"

#include <windows.h>

#include <stdexcept>

namespace {
constexpr wchar_t kShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

std::optional<std::wstring> Read(const wchar_t* name)
{
    DWORD bytes = 0;
    // The first call only asks for the size in bytes, terminator included; the second fetches the
    // text.
    if (RegGetValueW(HKEY_CURRENT_USER, kShellFolders, name, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    std::wstring value(bytes / sizeof(wchar_t), L'\0');
    RegGetValueW(HKEY_CURRENT_USER, kShellFolders, name, RRF_RT_REG_SZ, nullptr, value.data(), &bytes);
    // Drops the terminator from the string: a 4-character path arrives as 10 bytes, makes 5
    // characters and is cut back to 4.
    value.resize(wcsnlen(value.c_str(), value.size()));
    return value;
}

void Write(const wchar_t* name, const std::optional<std::wstring>& value)
{
    if (!value) {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kShellFolders, name);
        return;
    }
    const LSTATUS status = RegSetKeyValueW(HKEY_CURRENT_USER, kShellFolders, name, REG_SZ, value->c_str(),
                                           DWORD((value->size() + 1) * sizeof(wchar_t)));
    if (status != ERROR_SUCCESS) throw std::runtime_error("cannot set a Shell Folders value");
}
}

TShellFoldersRedirect::TShellFoldersRedirect(const std::wstring& desktop, const std::wstring& programs)
{
    saved_ = {{L"Desktop", Read(L"Desktop")}, {L"Programs", Read(L"Programs")}};
    Write(L"Desktop", desktop);
    Write(L"Programs", programs);
}

TShellFoldersRedirect::~TShellFoldersRedirect()
{
    for (const TSaved& value : saved_) {
        // An exception leaving a destructor would end the test program. Each value has its own
        // try, so a failure with the first does not keep the second from being restored.
        try {
            Write(value.name, value.value);
        } catch (...) {
            // The next test's redirect sets its own values anyway.
        }
    }
}

void TShellFoldersRedirect::Remove(const wchar_t* valueName)
{
    Write(valueName, std::nullopt);
}
