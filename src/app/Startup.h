#pragma once
#include "wizard/WizardHooks.h"

#include <functional>

// Lets a test program change the wizard's hooks after the application wired them.
using TAdjustWizardHooks = std::function<void(TWizardHooks&)>;

// The program from start to end: decides whether it may run, prepares the
// process-wide objects, checks the command line, runs the wizard and ends
// with a saved log. Returns the process exit code.
int RunStartup(const TAdjustWizardHooks& adjustWizardHooks = {});
