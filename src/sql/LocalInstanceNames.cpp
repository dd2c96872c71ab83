/*
 * Plain string rules behind the local server list, with no registry or window access. A raw
 * multi-string is split into names, the names are put in list order, each becomes an entry, and
 * the finished entries are searched for the one to select.
 */
#include "sql/LocalInstanceNames.h"

#include "base/AsciiText.h"

#include <algorithm>
#include <cwchar>

std::vector<std::wstring> MultiStringNames(const wchar_t* data, std::size_t length)
{
    std::vector<std::wstring> names;
    std::size_t at = 0;
    // For A, null, B, null, null (length 5) this takes A at 0 and B at 2, then stops on the empty
    // string at 4.
    while (at < length && data[at] != L'\0') {
        std::size_t end = at;
        while (end < length && data[end] != L'\0') ++end;
        names.emplace_back(data + at, end - at);
        // Without a final terminator this lands one past the length, which the loop condition ends
        // on.
        at = end + 1;
    }
    return names;
}

std::vector<std::wstring> NamedInstancesInListOrder(std::vector<std::wstring> names)
{
    // Ties between names that differ only in case keep a fixed order too.
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        const std::wstring lowA = AsciiLowered(a);
        const std::wstring lowB = AsciiLowered(b);
        return lowA != lowB ? lowA < lowB : a < b;
    });
    std::erase_if(names, [](const std::wstring& name) { return EqualIgnoringAsciiCase(name, L"MSSQLSERVER"); });
    return names;
}

std::wstring LocalInstanceEntry(const std::wstring& computerName, const std::wstring& instanceName)
{
    return instanceName.empty() ? computerName : computerName + L"\\" + instanceName;
}

int NorvikPreselection(const std::vector<std::wstring>& entries)
{
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [](const std::wstring& entry) { return entry.find(L"NORVIK") != std::wstring::npos; });
    return found == entries.end() ? -1 : int(found - entries.begin());
}
