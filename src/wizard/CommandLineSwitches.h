#pragma once
#include "setupdat/TypeInstall.h"

#include <optional>
#include <string>
#include <vector>

// DetectUpdateMode: arguments make an unattended update of the folder in argument 1.
struct TUpdateMode {
    std::wstring adrInstall;                  // also the text of edDir
    TTypeInstallSet setOfInstallTypeFiles;    // UpdateNVPR is true with it
};
// None without arguments: then nothing changes.
std::optional<TUpdateMode> DetectUpdateMode(const std::vector<std::wstring>& arguments);

// ZpracujParametry: the switches of an update run, in any case, among any arguments.
struct TUpdateSwitches {
    bool instalovatJenRozdilneSoubory = false;  // "-u"
    bool vypnoutBackup = false;                 // "-b"
};
TUpdateSwitches ZpracujParametry(const std::vector<std::wstring>& arguments);
