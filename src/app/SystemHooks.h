#pragma once
#include "setupdat/SetupDatHooks.h"

// The description's and the downloads' hooks, wired to this program: the
// system's temporary folder, environment and proxy settings, and the program's own folder.
TSetupDatHooks SystemSetupDatHooks();
