// Started by the rollback test, which kills it at a random moment: the
// installer's run (the journal, the backup, the copy) of packages from a
// folder source into an earlier installation, to its end.
//   install_run_program <package folder> <target folder> <password> <package>[|<subfolder>]...
#include "base/ProcessState.h"
#include "engine/InstallRun.h"
#include "log/InstallLog.h"
#include "setupdat/SetupDat.h"
#include "wizard/FInstall.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 5) return 2;
    SetLanguageIndex(langCzech);
    TSetupDat setupDat;
    TInstallLog log;
    SetupDat = &setupDat;
    InstallLog = &log;
    setupDat.LocalPath = argv[1];
    setupDat.InstallServer = argv[1];
    setupDat.ZipPassword = argv[3];
    for (int i = 4; i < argc; ++i) {
        const std::wstring package = argv[i];
        const size_t bar = package.find(L'|');
        if (bar == std::wstring::npos)
            setupDat.ZipFiles.push_back({package, tiFenna});
        else
            setupDat.ZipFiles.push_back({package.substr(0, bar), tiFenna, package.substr(bar + 1)});
    }

    TFInstall form(TWizardHooks{}, {});
    form.AdrInstall = argv[2];
    form.SetInstallType(tiFenna);
    form.SetOfInstallTypeFiles = {tiFenna};
    return RunInstallNorvik(form) == TRunOutcome::Completed ? 0 : 1;
}
