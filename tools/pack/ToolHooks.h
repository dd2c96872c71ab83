#pragma once
#include "setupdat/SetupDatHooks.h"
#include "setupdat/ZipEntryName.h"

#include <string>

// Hooks for a console program: the process environment and the given folders.
TSetupDatHooks ToolHooks(const std::wstring& tempFolder, const std::wstring& programFolder);

// The code page that the installer reads unmarked entry names in: the
// system's on Windows, 852 elsewhere.
TOemCodePage ToolOemCodePage();

// The value of an environment variable of this process; empty when undefined.
std::wstring EnvironmentVariable(const std::wstring& name);
