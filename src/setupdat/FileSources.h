#pragma once
#include "setupdat/Download.h"
#include "setupdat/SetupDatHooks.h"

#include <string>

// Where the installation description says files come from.
struct TFileSources {
    std::wstring LocalPath;      // looked at first; empty: the program's own folder
    std::wstring InstallServer;  // packages: a web address or a folder
    std::wstring MSSQLInstall;   // SQL Server installers: a web address or a folder
};

// Where a file named by its bare name is to be had: beside the program (or in
// LocalPath) when it is there, else at the package or SQL Server source.
struct TFileLocation {
    std::wstring Path;     // the file beside the program, or its place in a folder source (maybe absent)
    std::wstring Address;  // the web address to download it from; empty for a folder
};
TFileLocation LocateFile(const std::wstring& FileName, bool MSSQL, const TFileSources& sources,
                         const std::wstring& programFolder);

// Finds a file by its bare name as LocateFile says, downloading only from a
// web address into the temporary folder. Done when FileNameWithPath names an
// existing or freshly downloaded file; a folder source without the file fails
// without a cause, a download as FetchFile does.
TOutcome ObtainFile(const std::wstring& FileName, std::wstring& FileNameWithPath, bool MSSQL,
                    const TFileSources& sources, const TSetupDatHooks& hooks, const TDownloadCallbacks& caller);
