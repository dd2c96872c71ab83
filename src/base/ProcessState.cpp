#include "base/ProcessState.h"

bool StopRequested = false;
std::wstring DatsIniPath;
TSetupDat* SetupDat = nullptr;
TInstallLog* InstallLog = nullptr;
