#pragma once
#include "setupdat/SetupDatHooks.h"

// The description's and the downloads' hooks, wired to this program: the
// system's temporary folder and environment, the program's own folder, the
// message loop, the log and the message box.
TSetupDatHooks WindowsSetupDatHooks();
