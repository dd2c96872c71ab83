/*
 * Passes both member functions on to the free functions of the same names, adding this object's
 * Hooks and, for StahniSoubor, its three source locations; the leading :: is needed because the
 * bare name would find the member itself.
 */
#include "setupdat/Download.h"
#include "setupdat/FileSources.h"
#include "setupdat/SetupDat.h"

bool TSetupDat::DownloadFile(const std::wstring& URLFileName, std::wstring& SaveFileName,
                             TProgressTarget* ProgressDown, bool HlasitChybu) const
{
    return ::DownloadFile(URLFileName, SaveFileName, ProgressDown, HlasitChybu, Hooks);
}

bool TSetupDat::StahniSoubor(const std::wstring& FileName, std::wstring& FileNameWithPath,
                             TProgressTarget* ProgessBar, bool HlasitChybu, bool MSSQL) const
{
    return ::StahniSoubor(FileName, FileNameWithPath, ProgessBar, HlasitChybu, MSSQL,
                          {LocalPath, InstallServer, MSSQLInstall}, Hooks);
}
