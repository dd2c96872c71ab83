#pragma once
#include "setupdat/SetupDatHooks.h"

#include <string>
#include <vector>

// What the installer's description and download code would have shown the
// user or written to its log, kept for the tool to print in its own words.
struct TToolMessages {
    std::vector<std::wstring> Shown;
    std::vector<std::wstring> Logged;
};

// Hooks for a console program: the process environment, no window, and the
// messages collected instead of shown. The messages object must outlive the hooks.
TSetupDatHooks ToolHooks(TToolMessages& messages, const std::wstring& tempFolder, const std::wstring& programFolder);

// The value of an environment variable of this process; empty when undefined.
std::wstring EnvironmentVariable(const std::wstring& name);
