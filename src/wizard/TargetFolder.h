#pragma once
#include <cstdint>
#include <optional>
#include <string>

// What KontrolaAdresare decided about the folder for Next on the folder page.
struct TTargetFolderCheck {
    bool accepted = false;
    // For ShowError; empty when there is nothing to show.
    std::wstring errorMessage;
    // Set when the check assigned them, which it also does just before some
    // refusals (the folder or its "Temp" could not be created); none leaves
    // them as they were.
    std::optional<std::wstring> adrInstall;
    std::optional<std::wstring> workingTempFolder;
};

// KontrolaAdresare past the trimming of the field: `folderText` is the
// trimmed text of edDir, `minFree` the description's MinDiskFree in
// mebibytes, `systemTempFolder` the folder the system reports as temporary.
// Creates the target folder, and its "Temp" when the temporary drive is short
// of space; touches no window, so the form shows the message itself.
TTargetFolderCheck CheckTargetFolder(const std::wstring& folderText, std::int64_t minFree,
                                     const std::wstring& systemTempFolder);
