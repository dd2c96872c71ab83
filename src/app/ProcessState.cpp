/*
 * Defines the process-wide state; SetupDat points to an object owned elsewhere.
 */
#include "app/ProcessState.h"

bool StopRequested = false;
std::wstring DatsIniPath;
TSetupDat* SetupDat = nullptr;
