#pragma once
#include "setupdat/SetupDat.h"

#include <string>

// Prints the description's values under the names of their elements and its
// package list. The package password is never printed, only whether there is one.
void PrintDescription(const std::wstring& setupDatPath, const TSetupDat& description);

// "tiFenna (0)" and so on.
std::string TypeInstallText(TTypeInstall kind);
