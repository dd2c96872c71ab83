#pragma once
#include <string>
#include <vector>

// The client's configuration file as its lines, without line ends: the
// SQL Server and the system database it is to use, Windows authentication,
// and the comments in Czech and English that tell an administrator how to
// change them by hand.
std::vector<std::wstring> NorvikIniLines(const std::wstring& serverName, const std::wstring& dbName);
