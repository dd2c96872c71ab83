/*
 * Writes the client's settings from the global SetupDat, which must be set by then.
 */
#include "engine/NorvikIni.h"

#include "base/ProcessState.h"
#include "engine/InstallPaths.h"
#include "engine/NewTextFile.h"
#include "engine/NorvikIniText.h"
#include "log/InstallLog.h"
#include "setupdat/SetupDat.h"

void CreateNorvikINI(const std::wstring& adrInstall)
{
    LogProcedure log(L"CreateNorvikINI");
    // False means the file was there already and is no failure.
    CreateNewAnsiTextFile(FileInFolder(adrInstall, L"Norvik.INI"),
                          NorvikIniLines(SetupDat->SQLServerName, SetupDat->DBName));
}
