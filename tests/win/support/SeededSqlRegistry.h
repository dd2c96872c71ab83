#pragma once
#include <windows.h>

#include <string>
#include <vector>

// SQL Server registrations written into the test prefix's registry in one of
// its two views (KEY_WOW64_64KEY or KEY_WOW64_32KEY), and removed from both
// views before and after a test.
class SeededSqlRegistry {
public:
    SeededSqlRegistry();
    ~SeededSqlRegistry();
    SeededSqlRegistry(const SeededSqlRegistry&) = delete;
    SeededSqlRegistry& operator=(const SeededSqlRegistry&) = delete;

    // The old layout's key of the default instance, with or without its "CurrentVersion" value.
    void AddOldLayout(REGSAM view, bool withVersion = true);
    // "InstalledInstances" of the current layout, and the version key of each name in `withVersion`.
    void AddInstances(REGSAM view, const std::vector<std::wstring>& installed,
                      const std::vector<std::wstring>& withVersion);

private:
    static void RemoveAll();
};

// The computer name as the installer reads it.
std::wstring TestComputerName();
