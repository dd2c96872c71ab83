/*
 * Finds SQL Server instances by reading the registry under HKEY_LOCAL_MACHINE. Each registry view
 * is walked separately: first the old layout's key for the default instance, then the names listed
 * under the current layout. Both walks append to the caller's list and never clear it, and a key
 * that cannot be opened simply adds nothing.
 */
#include "sql/LocalInstances.h"

#include "sql/LocalInstanceNames.h"
#include "sql/WindowsArchitecture.h"

#include <windows.h>

namespace {
constexpr wchar_t OldLayoutKey[] = L"SOFTWARE\\Microsoft\\MSSQLServer\\MSSQLServer\\CurrentVersion";
constexpr wchar_t CurrentLayoutKey[] = L"SOFTWARE\\Microsoft\\Microsoft SQL Server";

class TRegKey {
public:
    TRegKey(const std::wstring& path, REGSAM access)
    {
        // Null marks a failed open, and the destructor and all readers test for it.
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, access, &key_) != ERROR_SUCCESS) key_ = nullptr;
    }
    ~TRegKey()
    {
        if (key_) RegCloseKey(key_);
    }
    TRegKey(const TRegKey&) = delete;
    TRegKey& operator=(const TRegKey&) = delete;

    bool IsOpen() const { return key_ != nullptr; }
    bool HasValue(const wchar_t* name) const
    {
        return key_ && RegQueryValueExW(key_, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    }
    std::vector<std::wstring> MultiString(const wchar_t* name) const
    {
        DWORD type = 0;
        DWORD size = 0;
        // The first query passes no buffer and yields only the type and the size in bytes.
        if (!key_ || RegQueryValueExW(key_, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
            type != REG_MULTI_SZ)
            return {};
        // One spare character covers an odd byte count and keeps the data terminated: 10 bytes
        // give 6 characters, of which 5 are parsed.
        std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
        // Should the value have grown since the size was asked, this query fails and the result is
        // empty.
        if (RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
                ERROR_SUCCESS ||
            type != REG_MULTI_SZ)
            return {};
        return MultiStringNames(data.data(), size / sizeof(wchar_t));
    }

private:
    HKEY key_ = nullptr;
};

std::wstring ComputerName()
{
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    if (!GetComputerNameW(name, &size)) return L"";
    return std::wstring(name, size);
}

void AppendInstancesOfView(const std::wstring& computer, REGSAM access, std::vector<std::wstring>& list)
{
    if (TRegKey(OldLayoutKey, access).HasValue(L"CurrentVersion")) list.push_back(LocalInstanceEntry(computer));
    std::vector<std::wstring> names;
    {
        const TRegKey current(CurrentLayoutKey, access);
        if (current.IsOpen()) names = current.MultiString(L"InstalledInstances");
    }
    for (const std::wstring& name : NamedInstancesInListOrder(std::move(names))) {
        const std::wstring path = std::wstring(CurrentLayoutKey) + L"\\" + name + L"\\MSSQLServer\\CurrentVersion";
        // A listed name alone is not enough: the instance's own key must also hold a
        // CurrentVersion value.
        if (TRegKey(path, access).HasValue(L"CurrentVersion")) list.push_back(LocalInstanceEntry(computer, name));
    }
}
}

void GetLocalMSSQLInstances(std::vector<std::wstring>& list)
{
    const std::wstring computer = ComputerName();
    AppendInstancesOfView(computer, KEY_READ, list);
    // A 32-bit process is redirected to the 32-bit view by default, so 64-bit instances need the
    // explicit flag.
    if (IsWindows64()) AppendInstancesOfView(computer, KEY_READ | KEY_WOW64_64KEY, list);
}
