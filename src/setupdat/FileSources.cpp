/*
 * Turns a bare file name into a local file: LocateFile chooses a path or a web address, and
 * ObtainFile then checks that the path exists or hands the address to FetchFile.
 */
#include "setupdat/FileSources.h"

#include "setupdat/LocalFile.h"
#include "setupdat/UrlRules.h"

TFileLocation LocateFile(const std::wstring& FileName, bool MSSQL, const TFileSources& sources,
                         const std::wstring& programFolder)
{
    const std::wstring localFolder = sources.LocalPath.empty() ? programFolder : sources.LocalPath;
    // A local copy ends the search here, before the source is looked at.
    if (std::wstring local = JoinPath(localFolder, FileName); FileExists(local)) return {std::move(local), {}};
    const std::wstring& source = MSSQL ? sources.MSSQLInstall : sources.InstallServer;
    if (IsValidUrl(source)) return {{}, WebSourceAddress(source, FileName)};
    return {JoinPath(source, FileName), {}};
}

TOutcome ObtainFile(const std::wstring& FileName, std::wstring& FileNameWithPath, bool MSSQL,
                    const TFileSources& sources, const TSetupDatHooks& hooks, const TDownloadCallbacks& caller)
{
    const TSetupDatHooks complete = hooks.Completed();
    const TFileLocation location = LocateFile(FileName, MSSQL, sources, complete.programFolder());
    if (!location.Address.empty()) return FetchFile(location.Address, complete.tempFolder(), FileNameWithPath, caller);
    // Set before the check, so that after a failure it still holds the path that was tried.
    FileNameWithPath = location.Path;
    return FileExists(FileNameWithPath) ? TOutcome::Success() : TOutcome::Failure();
}
