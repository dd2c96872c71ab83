/*
 * Defines the shared run state; both pointers start out null.
 */
#include "base/ProcessState.h"

bool StopRequested = false;
bool RunFailed = false;
std::wstring DatsIniPath;
std::wstring WorkingTempFolder;
TSetupDat* SetupDat = nullptr;
TInstallLog* InstallLog = nullptr;
