#include "setupdat/FileSources.h"

#include "setupdat/Download.h"
#include "setupdat/LocalFile.h"
#include "setupdat/UrlRules.h"

bool StahniSoubor(const std::wstring& FileName, std::wstring& FileNameWithPath, TProgressTarget* ProgessBar,
                  bool HlasitChybu, bool MSSQL, const TFileSources& sources, const TSetupDatHooks& hooks)
{
    const std::wstring localFolder = sources.LocalPath.empty() ? hooks.programFolder() : sources.LocalPath;
    if (const std::wstring local = JoinPath(localFolder, FileName); FileExists(local)) {
        FileNameWithPath = local;
        return true;
    }
    const std::wstring& source = MSSQL ? sources.MSSQLInstall : sources.InstallServer;
    if (IsValidUrl(source))
        return DownloadFile(WebSourceAddress(source, FileName), FileNameWithPath, ProgessBar, HlasitChybu, hooks);
    FileNameWithPath = JoinPath(source, FileName);
    return FileExists(FileNameWithPath);
}
