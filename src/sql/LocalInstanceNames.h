#pragma once
#include <cstddef>
#include <string>
#include <vector>

// The names of a REG_MULTI_SZ value: the strings up to the empty one that ends
// the list, or up to the end of the data when the terminators are missing.
std::vector<std::wstring> MultiStringNames(const wchar_t* data, std::size_t length);

// The named instances of the current registry layout in the order the list
// shows them: sorted ignoring case, without the default instance MSSQLSERVER,
// which the old layout's key stands for.
std::vector<std::wstring> NamedInstancesInListOrder(std::vector<std::wstring> names);

// The entry of an instance: the computer name alone for the default instance,
// else computer name, backslash, instance name.
std::wstring LocalInstanceEntry(const std::wstring& computerName, const std::wstring& instanceName = L"");

// The entry the local list starts on: the first that contains "NORVIK" (case
// matters); -1 when none does.
int NorvikPreselection(const std::vector<std::wstring>& entries);
