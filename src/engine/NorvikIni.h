#pragma once
#include <string>

// Writes Norvik.INI into the target folder with the SQL Server and database
// that the installation description holds at this moment, unless the folder
// has one already: a file that came with a package or from an earlier
// installation is the administrator's and stays as it is. A file that cannot
// be written throws Win32Error.
void CreateNorvikINI(const std::wstring& adrInstall);
