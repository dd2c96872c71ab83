#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TFInstall;

// The exit code of an elevated install run whose folder argument is missing or no folder path.
inline constexpr std::uint32_t kElevatedNoTargetFolder = 87;  // ERROR_INVALID_PARAMETER

// The install run that an elevated copy performs. It installs only into the
// folder its caller named in argument 1, and prepares the form as the wizard
// does before a run: the description (its language, kind of installation), the
// packages as for an update of that folder with the switches -u and -b, the
// version check of the folder. Returns the run's exit code (0 when it completed).
std::uint32_t ElevatedInstallRun(TFInstall& form, const std::vector<std::wstring>& arguments);

// The wizard's hook at its creation: registers the form's install run as the
// elevated operation and handles the elevation switch (which may end the process).
void RegisterAndRunElevatedInstall(TFInstall& form);
