#include "app/ElevatedInstall.h"

#include "app/ElevatedOperation.h"
#include "base/CommandLine.h"
#include "base/FolderPath.h"
#include "base/ProcessState.h"
#include "engine/InstallRun.h"
#include "log/InstallLog.h"
#include "services/ServiceSteps.h"
#include "setupdat/SetupDat.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "wizard/CommandLineSwitches.h"
#include "wizard/FInstall.h"

std::uint32_t ElevatedInstallRun(TFInstall& form, const std::vector<std::wstring>& arguments)
{
    // The parameter text is not used: the folder and switches are the copy's own arguments.
    const std::optional<TUpdateMode> mode = DetectUpdateMode(arguments);
    if (!mode || !IsValidFolderPath(mode->adrInstall)) return kElevatedNoTargetFolder;

    if (SetupDat && SetupDat->LoadedSetupDat) form.ApplySetupDat(true);
    // After the description, whose own folder must not win over the caller's.
    form.AdrInstall = mode->adrInstall;
    form.Controls().Get<TEdit>(L"edDir").SetText(mode->adrInstall);
    form.SetOfInstallTypeFiles = mode->setOfInstallTypeFiles;
    form.ZpracujParametry();
    if (!form.KontrolaVerze()) {
        LogAddError(form.Controls().Get<TLabel>(L"lblErrorDirVer").Caption());
        return std::uint32_t(kExitFailed);
    }
    // As Next on the folder page: its free space, and the folder made when it is new.
    if (!form.KontrolaAdresare()) return std::uint32_t(kExitFailed);
    return std::uint32_t(ExitCodeFor(RunInstall(form, LocalServiceSteps())));
}

void RegisterAndRunElevatedInstall(TFInstall& form)
{
    ElevatedOperation.Owner = &form;
    ElevatedOperation.Function = [&form](const std::wstring&) {
        return ElevatedInstallRun(form, CommandLineArguments());
    };
    RunElevatedOperation();
}
