#pragma once
#include <string>
#include <vector>

// Empties the list and fills it with the SQL Servers that answer on the local
// networks, showing the please-wait window with the count found so far. The
// window is closed on every way out; a search that cannot start throws.
void GetNetworkMSSQLServers(std::vector<std::wstring>& list);
