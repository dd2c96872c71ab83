#pragma once
#include "wizard/WizardHooks.h"

#include <functional>

// Lets a test program reach into the start-up: change the wizard's hooks after
// the application wired them (while the wizard is made), or act right after
// the description was loaded.
struct TStartupHooks {
    std::function<void(TWizardHooks&)> adjustWizardHooks;
    std::function<void()> descriptionLoaded;
};

// The program from start to end: decides whether it may run, prepares the
// process-wide objects, checks the command line, runs the wizard and ends
// with a saved log. Returns the process exit code.
int RunStartup(const TStartupHooks& testHooks = {});
