/*
 * Writes sample SQL Server registrations under HKEY_LOCAL_MACHINE and clears them around a test.
 * The constructor and the destructor both call RemoveAll, so what an interrupted test left behind
 * does not reach the next one. Calls of the Add methods build on each other in between. RemoveAll
 * deletes the whole trees, not just the seeded values, so the registry must hold no real SQL
 * Server.
 */
#include "support/SeededSqlRegistry.h"

#include <gtest/gtest.h>

namespace {
constexpr wchar_t Microsoft[] = L"SOFTWARE\\Microsoft";
constexpr wchar_t OldLayout[] = L"SOFTWARE\\Microsoft\\MSSQLServer\\MSSQLServer\\CurrentVersion";
constexpr wchar_t CurrentLayout[] = L"SOFTWARE\\Microsoft\\Microsoft SQL Server";

HKEY CreateKey(const std::wstring& path, REGSAM view)
{
    HKEY key = nullptr;
    // The view flag in the access mask picks the 64-bit or 32-bit registry. Missing parent keys
    // are created as well, and a key that exists is opened with its values kept.
    const LSTATUS status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view,
                                           nullptr, &key, nullptr);
    EXPECT_EQ(status, ERROR_SUCCESS) << "creating HKLM\\" << testing::PrintToString(path);
    return key;
}

void SetString(HKEY key, const wchar_t* name, const std::wstring& value)
{
    // The size is in bytes and includes the terminator: "8.00.194" has 8 characters, so (8 + 1) ×
    // 2 = 18 bytes.
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   DWORD((value.size() + 1) * sizeof(wchar_t)));
}
}

SeededSqlRegistry::SeededSqlRegistry() { RemoveAll(); }

SeededSqlRegistry::~SeededSqlRegistry() { RemoveAll(); }

void SeededSqlRegistry::RemoveAll()
{
    for (const REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
        HKEY microsoft = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, Microsoft, 0, KEY_ALL_ACCESS | view, &microsoft) != ERROR_SUCCESS)
            continue;
        // Takes the key with everything below it; when the key does not exist, the error is
        // ignored.
        RegDeleteTreeW(microsoft, L"MSSQLServer");
        RegDeleteTreeW(microsoft, L"Microsoft SQL Server");
        RegCloseKey(microsoft);
    }
}

void SeededSqlRegistry::AddOldLayout(REGSAM view, bool withVersion)
{
    HKEY key = CreateKey(OldLayout, view);
    if (withVersion) SetString(key, L"CurrentVersion", L"8.00.194");
    RegCloseKey(key);
}

void SeededSqlRegistry::AddInstances(REGSAM view, const std::vector<std::wstring>& installed,
                                     const std::vector<std::wstring>& withVersion)
{
    std::wstring multi;
    // A REG_MULTI_SZ ends each string with a null and the list with one more: "A" and "BC" become
    // A, null, B, C, null, null, which is 6 characters or 12 bytes.
    for (const std::wstring& name : installed) multi += name + L'\0';
    multi += L'\0';
    HKEY key = CreateKey(CurrentLayout, view);
    RegSetValueExW(key, L"InstalledInstances", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi.data()),
                   DWORD(multi.size() * sizeof(wchar_t)));
    RegCloseKey(key);
    // Independent of the installed list, so a test can list an instance without a version key, or
    // the reverse.
    for (const std::wstring& name : withVersion) {
        HKEY version = CreateKey(std::wstring(CurrentLayout) + L"\\" + name + L"\\MSSQLServer\\CurrentVersion", view);
        SetString(version, L"CurrentVersion", L"15.0.2000.5");
        RegCloseKey(version);
    }
}

std::wstring TestComputerName()
{
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    EXPECT_TRUE(GetComputerNameW(name, &size));
    // On success the call has changed size from the buffer's capacity to the name's length without
    // the terminator.
    return std::wstring(name, size);
}
