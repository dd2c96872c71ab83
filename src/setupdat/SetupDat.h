#pragma once
#include "setupdat/SetupDatHooks.h"
#include "setupdat/ZipFileCFG.h"

#include <cstdint>
#include <string>
#include <vector>

// The installation description: what this run installs, read from setup.dat
// (a password-protected ZIP archive holding one XML document). One per process.
class TSetupDat {
public:
    // An empty description; nothing is loaded.
    TSetupDat() = default;
    // As the start-up creates it: empty, then loaded from setup.dat beside the program.
    explicit TSetupDat(TSetupDatHooks hooks);

    TSetupDatHooks Hooks;

    bool LoadedSetupDat = false;
    std::wstring LocalPath;
    std::wstring ZipPassword;
    std::wstring MSSQLInstall;
    std::wstring InstallServer;
    std::wstring InstallLang;
    std::wstring InstallPath;
    std::wstring InstallPathAlter;
    std::int32_t VersionProd = 0;
    std::wstring DBName;
    std::wstring DBNamePradel;
    std::wstring DBNameFenna;
    const std::wstring& DefaultDBName() const { return FDefaultDBName; }
    std::wstring DefaultDBNamePradel;
    std::int32_t TypInst = 0;
    bool OnlyVersion = false;
    std::wstring VerzeExe;
    std::wstring TechSupport;
    std::int64_t MinDiskFree = 0;  // MiB
    std::int32_t WinVerzeMajor = 0;
    std::int32_t WinVerzeMinor = 0;
    std::wstring SQLServerName;    // chosen in the wizard, never read from the description
    std::vector<TZipFileCFG> ZipFiles;

    // Empties the load state, the sources, the disk and kind values, the
    // target folder, the chosen server and the packages; the other values
    // stay until the next load overwrites them.
    void Clear();

    // Loads the description from FileDat, or from setup.dat in the program's
    // folder when FileDat is empty. A missing file returns false silently; a
    // file that cannot be read shows the load error, logs the cause and returns
    // false, keeping what was read before the failure.
    bool LoadSetupDat(const std::wstring& FileDat = L"");

    // Fetches one file over HTTP(S) into the temporary folder.
    bool DownloadFile(const std::wstring& URLFileName, std::wstring& SaveFileName, TProgressTarget* ProgressDown,
                      bool HlasitChybu) const;
    // Finds a file locally first, then in the package source (or the SQL Server source).
    bool StahniSoubor(const std::wstring& FileName, std::wstring& FileNameWithPath, TProgressTarget* ProgessBar,
                      bool HlasitChybu, bool MSSQL) const;

    // Fills the values from the XML document's bytes in the fixed reading
    // order, appending packages to ZipFiles; throws at the first failure, so
    // the values read before it stay.
    void ReadDescription(const std::string& xmlBytes);

private:
    std::wstring FDefaultDBName;
};
