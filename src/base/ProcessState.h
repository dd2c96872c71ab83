#pragma once
#include <string>

// Asks the running step to stop: set by the stop questions, by closing the
// window during a run and by a download that failed and said so; read by the
// download, the backup and the extraction loops.
extern bool StopRequested;

// Set with StopRequested when the stop is a failure (a download that failed, a
// full disk) rather than the user's choice; the update run reports the two
// differently to its caller.
extern bool RunFailed;

// Local path of the downloaded catalogue; empty when none was fetched.
extern std::wstring DatsIniPath;

// The temporary folder for the installation's own files: the system's, or
// "Temp" in the target folder when the system's drive lacks the space.
extern std::wstring WorkingTempFolder;
class TSetupDat;
// The installation description of this run; created by the start-up.
extern TSetupDat* SetupDat;

class TInstallLog;
// The one process-wide log; nullptr before it is created and after the final cleanup.
extern TInstallLog* InstallLog;
