#pragma once
#include "setupdat/Outcome.h"
#include "setupdat/ProgressTarget.h"
#include "setupdat/SetupDatHooks.h"
#include "setupdat/ZipFileCFG.h"

#include <cstdint>
#include <string>
#include <vector>

// The installation description: what this run installs, read from setup.dat
// (a password-protected ZIP archive holding one XML document). One per process.
class TSetupDat {
public:
    // An empty description; nothing is loaded. A hook not given keeps its default.
    explicit TSetupDat(const TSetupDatHooks& hooks = {});

    const TSetupDatHooks& Hooks() const { return FHooks; }

    bool LoadedSetupDat = false;
    // The maker's key signed the loaded description; then every package must
    // carry its hash. False in a build that takes unsigned descriptions.
    bool Signed = false;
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

    // Reads the description from FileDat, or from setup.dat in the program's
    // folder when FileDat is empty. A missing file fails without a cause and
    // changes nothing; a file that cannot be read gives the cause, keeping what
    // was read before the failure.
    TOutcome ReadSetupDat(const std::wstring& FileDat = L"");

#ifdef _WIN32
    // The steps as the installer runs them, on the Windows side.

    // ReadSetupDat; a file that cannot be read shows the load error and logs the cause.
    bool LoadSetupDat(const std::wstring& FileDat = L"");
    // Fetches one file over HTTP(S) into the temporary folder (FetchFile).
    // StopRequested is cleared first and is what stops it; with a bar, the bar
    // starts at 0, follows the transfer, and the window handles its messages,
    // which is how a stop button reaches a running download. A failure with a
    // cause is logged; with HlasitChybu it is also shown and StopRequested is
    // set, so that an install run stops before its next file.
    bool DownloadFile(const std::wstring& URLFileName, std::wstring& SaveFileName, TProgressTarget* ProgressDown,
                      bool HlasitChybu) const;
    // Finds a file locally first, then in the package source (or the SQL
    // Server source) as LocateFile says; a web source downloads as DownloadFile.
    bool StahniSoubor(const std::wstring& FileName, std::wstring& FileNameWithPath, TProgressTarget* ProgessBar,
                      bool HlasitChybu, bool MSSQL) const;
#endif

    // Fills the values from the XML document's bytes in the fixed reading
    // order, appending packages to ZipFiles; throws at the first failure, so
    // the values read before it stay.
    void ReadDescription(const std::string& xmlBytes);

private:
    TSetupDatHooks FHooks;
    std::wstring FDefaultDBName;
};
