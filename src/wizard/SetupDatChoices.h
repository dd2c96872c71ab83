#pragma once
#include <cstdint>
#include <optional>
#include <string>

// What ApplySetupDat takes from the installation description.

struct TTargetFolderChoice {
    std::wstring adrInstall;
    bool showInEdDir = false;  // edDir shows it too (and its change handler runs)
};
// InstallPathAlter when it names an existing folder; otherwise InstallPath,
// unless an update run keeps the folder of its command line (then none).
std::optional<TTargetFolderChoice> TargetFolderFromSetupDat(const std::wstring& installPathAlter,
                                                            bool installPathAlterExists,
                                                            const std::wstring& installPath, bool updateNVPR);

// The item of rgbJazyk and the language index for InstallLang.
struct TLanguageChoice {
    int radioItem = 0;
    std::uint8_t language = 0;
};
TLanguageChoice LanguageFromSetupDat(const std::wstring& installLang);
