#pragma once
#include "wizard/EnumSet.h"

#include <optional>
#include <string>

// KontrolaCesty: the folder text is a folder path (a drive or network prefix).
bool KontrolaCesty(const std::wstring& folderText);

// A program file's fixed version as the installer writes and compares it:
// major.minor.release.build, the build with at least four digits.
std::wstring VersionText(unsigned major, unsigned minor, unsigned release, unsigned build);

enum TCheckError : int { ceErrPath, ceErrVersion };
using TCheckErrors = TEnumSet<TCheckError, 2>;

// What TInfoInstall found in a folder.
struct TInstallFound {
    bool Exists = false;
    std::wstring Version;     // product name, "Norvik"
    std::wstring VersionEXE;  // empty when NORVIK.EXE has no version information
};

enum class TVerdictColour { None, Red, Green };

// The outcome of KontrolaVerze, for the labels, the bar and UpdateVerion.
struct TVersionCheck {
    TCheckErrors errors;
    bool updateVerion = false;
    std::wstring errorText;  // lblErrorDirVer, visible when not empty
    TVerdictColour colour = TVerdictColour::None;
    std::wstring versionText;  // lblVerze (and lblVersioInfo) visible when not empty
    // Only a folder path sets the bar (btvNext alone, Next enabled when Passed);
    // a text that is no path leaves the visible buttons and disables Next.
    bool setsButtonBar = false;

    bool Passed() const { return errors.Empty(); }
};

// `found` is none when the folder text is no folder path (KontrolaCesty failed);
// verzeExe is the version that the installation description brings. The
// versions compare by their numbers, so that an older installation is updated
// and a newer one is refused whatever the digits' count.
TVersionCheck KontrolaVerze(const std::optional<TInstallFound>& found, const std::wstring& verzeExe);
