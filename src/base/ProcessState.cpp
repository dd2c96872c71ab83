#include "base/ProcessState.h"

bool StopRequested = false;
std::wstring DatsIniPath;
std::wstring WorkingTempFolder;
TSetupDat* SetupDat = nullptr;
TInstallLog* InstallLog = nullptr;
