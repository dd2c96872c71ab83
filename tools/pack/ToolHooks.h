#pragma once
#include "setupdat/SetupDatHooks.h"

#include <string>

// Hooks for a console program: the process environment and the given folders.
TSetupDatHooks ToolHooks(const std::wstring& tempFolder, const std::wstring& programFolder);

// The value of an environment variable of this process; empty when undefined.
std::wstring EnvironmentVariable(const std::wstring& name);
