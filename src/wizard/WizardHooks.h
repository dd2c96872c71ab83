#pragma once
#include "wizard/WizardPage.h"

#include <functional>

class TFInstall;

// What the wizard asks of the layers above it (the install run, the SQL
// Server pages), wired in by the application. A step that is not wired in
// does nothing and reports failure, so the wizard stays on its page.
struct TWizardHooks {
    // Called while the form is being created, before the rest of its set-up: a
    // copy of the program started to run the install elevated does it here and
    // ends the process; otherwise it returns and the wizard goes on.
    std::function<void(TFInstall&)> ElevatedRequest;
    std::function<void(TFInstall&)> RunInstall;
    // Next on the folder page, once the folder is accepted: an earlier run that
    // never reached its end there is offered for undoing first; false when it
    // could not be undone and the wizard must not go on with that folder.
    std::function<bool(TFInstall&)> InterruptedRun;
    // Next on the finish page: the shortcuts and the start of the installed program.
    std::function<void(TFInstall&)> Finish;
    // Fills cmbSQLServers; true when a local instance was found.
    std::function<bool(TFInstall&)> DetectMSSQLLocal;
    // Next on tsSQLInstall: the chosen SQL Server variant installed.
    std::function<bool(TFInstall&)> InstallMSSQL;
    // Next (or Instalovat) on tsSQL and tsSQLNet: the server and database
    // taken into the description; true when the run may start.
    std::function<bool(TFInstall&, TWizardPage page)> CommitDatabase;
    // Fills cmbMSSQLNetList from the network search.
    std::function<void(TFInstall&)> DetectMSSQLNet;
    // Fills cmbMSSQLInstallINI with the SQL Server variants to install.
    std::function<void(TFInstall&)> GetMSSQLInstallINI;
};
