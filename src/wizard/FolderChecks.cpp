#include "wizard/FolderChecks.h"

#include "base/FolderPath.h"
#include "base/text/Messages.h"
#include "wizard/MessageText.h"

#include <array>
#include <compare>

namespace {

using TVersionNumbers = std::array<unsigned long long, 4>;

// major.minor.release.build as numbers; none unless the text is exactly four
// fields of at most nine digits each.
std::optional<TVersionNumbers> VersionNumbers(const std::wstring& text)
{
    TVersionNumbers numbers{};
    size_t field = 0, digits = 0;
    for (wchar_t c : text) {
        if (c == L'.') {
            if (digits == 0 || ++field == numbers.size()) return std::nullopt;
            digits = 0;
        } else if (c >= L'0' && c <= L'9' && digits < 9) {
            numbers[field] = numbers[field] * 10 + unsigned(c - L'0');
            ++digits;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || field != numbers.size() - 1) return std::nullopt;
    return numbers;
}

// Version texts compare field by field as numbers, so 3.1.10 is newer than
// 3.1.2; a text that is not a version (an empty one from a file without
// version information) compares as text, below any version.
std::weak_ordering CompareVersions(const std::wstring& found, const std::wstring& offered)
{
    const auto foundNumbers = VersionNumbers(found), offeredNumbers = VersionNumbers(offered);
    if (foundNumbers && offeredNumbers) return *foundNumbers <=> *offeredNumbers;
    return found.compare(offered) <=> 0;
}

} // namespace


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
    const std::weak_ordering order = CompareVersions(found->VersionEXE, verzeExe);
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
