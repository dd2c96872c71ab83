#pragma once
#include <string>

// Asks the running step to stop: set by the stop questions, by closing the
// window during a run and by a download that failed and said so; read by the
// download, the backup and the extraction loops.
extern bool StopRequested;

// Local path of the downloaded catalogue; empty when none was fetched.
extern std::wstring DatsIniPath;

class TSetupDat;
// The installation description of this run; created by the start-up.
extern TSetupDat* SetupDat;

class TInstallLog;
// The one process-wide log; nullptr before it is created and after the final cleanup.
extern TInstallLog* InstallLog;
