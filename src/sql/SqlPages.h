#pragma once
#include "wizard/WizardPage.h"

class TFInstall;

// The SQL Server steps of the wizard, plugged in through its hooks.

// Fills cmbSQLServers with the local instances and starts on the first NORVIK
// one; true when an instance was found.
bool DetectMSSQLLocal(TFInstall& form);
// Fills cmbMSSQLNetList from the network search; the wizard window takes no
// input meanwhile.
void FillMSSQLNetList(TFInstall& form);
// Next on tsSQL or tsSQLNet, or Instalovat on tsSQLNet: the chosen server and
// database go into the description; a refusal is shown and keeps the page.
// True when the run may start.
bool CommitDatabase(TFInstall& form, TWizardPage page);
