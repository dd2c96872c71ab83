#pragma once
#include "setupdat/Outcome.h"

#include <string>

// Has the signed-in user's desktop shell start the program, open in `folder`:
// the shell's process starts it with the shell's own rights, so an installer
// that runs elevated starts it unelevated, with the user's mapped drive
// letters, and holds no handle of it. Fails, with the step and its HRESULT,
// where no shell serves a desktop (another window station, a session without
// Explorer) or any step of the way there fails.
TOutcome StartThroughDesktopShell(const std::wstring& program, const std::wstring& folder);
