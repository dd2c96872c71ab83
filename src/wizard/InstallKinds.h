#pragma once
#include "setupdat/TypeInstall.h"
#include "wizard/WizardPage.h"

#include <cstdint>
#include <optional>
#include <string>

// SetOfInstallTypeFiles for a kind of installation: every kind from tiFenna
// up to and including its own.
TTypeInstallSet SetOfInstallTypeFiles(TTypeInstall installType);

// The header page that SetInstallType shows for the description's
// VersionProd; none when VersionProd is neither 0 nor 1 (the header stays).
std::optional<THeaderPage> HeaderPageFor(TTypeInstall installType, std::int32_t versionProd);

// The kind ApplySetupDat chooses: tiFenna for a Fenna-only description of
// TypInst 0 or 1, tiPradel otherwise.
TTypeInstall InstallTypeFromSetupDat(bool onlyVersion, std::int32_t typInst);

// The product name of the finish page and of the shortcuts.
std::wstring ProductName(TTypeInstall installType);

// The finish page's heading (Label1) in the current language.
std::wstring FinishTitle(TTypeInstall installType);
