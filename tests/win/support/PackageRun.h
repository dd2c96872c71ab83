#pragma once
#include <string>

class TFInstall;
class TInstallLog;
class TScratchFolder;
class TSetupDat;

// The password the package fixtures are encrypted with.
inline constexpr wchar_t kPackageFixturePassword[] = L"Norvik-Package-7";

// A run as an update from the package fixtures meets it: the Czech texts,
// the run's description and log, no stop and no failure yet, the packages in
// a local folder with their password, a server folder with nothing in it,
// and the target folder Norvik in the scratch folder. A fatal failure when
// the fixtures were not made.
void BeginPackageRun(TSetupDat& setupDat, TInstallLog& log, TFInstall& form, const TScratchFolder& scratch);

// No description, no log, no stop and no failure left for the next test.
void EndPackageRun();
