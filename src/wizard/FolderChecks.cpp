#include "wizard/FolderChecks.h"

#include "base/FolderPath.h"
#include "base/text/Messages.h"
#include "wizard/MessageText.h"


bool KontrolaCesty(const std::wstring& folderText)
{
    return IsValidFolderPath(folderText);
}

std::wstring VersionText(unsigned major, unsigned minor, unsigned release, unsigned build)
{
    std::wstring buildText = std::to_wstring(build);
    if (buildText.size() < 4) buildText.insert(0, 4 - buildText.size(), L'0');
    return std::to_wstring(major) + L'.' + std::to_wstring(minor) + L'.' + std::to_wstring(release) + L'.' + buildText;
}

TVersionCheck KontrolaVerze(const std::optional<TInstallFound>& found, const std::wstring& verzeExe)
{
    TVersionCheck check;
    if (!found) {
        check.errors.Include(ceErrPath);
        check.errorText = Text(msgInstallFolderInvalid);
        check.colour = TVerdictColour::Red;
        return check;
    }
    check.setsButtonBar = true;
    if (!found->Exists) return check;

    check.versionText = found->Version + L"  " + found->VersionEXE;
    // Versions compare as plain strings, character codes left to right, as the installer always has.
    const int order = found->VersionEXE.compare(verzeExe);
    if (order == 0) {
        check.errorText = WithArgument(Text(msgSameVersionInFolder), found->VersionEXE);
        check.colour = TVerdictColour::Green;
        check.updateVerion = true;
    } else if (order > 0) {
        check.errorText = WithArgument(Text(msgNewerVersionInFolder), found->Version);
        check.colour = TVerdictColour::Red;
        check.errors.Include(ceErrVersion);
    } else {
        check.updateVerion = true;
    }
    return check;
}
