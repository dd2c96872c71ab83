#pragma once
#include <functional>

class TFInstall;

// How an install run ended, for the caller of the command-line update.
enum class TRunOutcome { Completed, Stopped, Failed };

// Exit codes of the update run, as Windows installers report them.
constexpr int kExitCompleted = 0;
constexpr int kExitUserStopped = 1602;
constexpr int kExitFailed = 1603;
int ExitCodeFor(TRunOutcome outcome);

// The product's local services around a run that updates an installation:
// stopped before the backup and started again afterwards, whatever happened.
struct TServiceSteps {
    std::function<void(TFInstall&)> StopLocalServices;
    std::function<void(TFInstall&)> StartLocalServices;
};

// The run after the last page before installing: the folder checked, then the
// backup, the copy and the finish or recovery page. Nothing thrown leaves it.
TRunOutcome RunInstall(TFInstall& form, const TServiceSteps& services = {});

// The run's sequence itself; what it throws is for RunInstall.
TRunOutcome RunInstallNorvik(TFInstall& form, const TServiceSteps& services = {});

// An earlier run in the form's folder that never reached its end (killed, say)
// left its journal: the user is asked, before anything else, whether to have
// the earlier installation back, and Yes restores it on the recovery page. False
// when the restore failed, and the run must not go on over that folder.
bool OfferInterruptedRunRecovery(TFInstall& form);

// The command-line update: the version check, then the run without questions
// except the restore. Returns the process's exit code.
int RunUpdate(TFInstall& form, const TServiceSteps& services = {});
