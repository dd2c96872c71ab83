#pragma once
#include "setupdat/SetupDatHooks.h"

#include <string>

// Where the installation description says files come from.
struct TFileSources {
    std::wstring LocalPath;      // looked at first; empty: the program's own folder
    std::wstring InstallServer;  // packages: a web address or a folder
    std::wstring MSSQLInstall;   // SQL Server installers: a web address or a folder
};

// Finds a file by its bare name: beside the program (or in LocalPath) first,
// then at the package or SQL Server source, downloading only from a web
// address. True when FileNameWithPath names an existing or freshly downloaded
// file; a folder source without the file gives false without a message.
bool StahniSoubor(const std::wstring& FileName, std::wstring& FileNameWithPath, TProgressTarget* ProgessBar,
                  bool HlasitChybu, bool MSSQL, const TFileSources& sources, const TSetupDatHooks& hooks);
