/*
 * Decides whether a package must be hashed and whether its hash lets it be unpacked. Both public
 * functions read the stated hash through StatedDigest, so a value of blanks alone counts as none
 * for both.
 */
#include "setupdat/PackageDigest.h"

#include "base/AsciiText.h"
#include "base/UnicodeConvert.h"

#include <algorithm>

namespace {
std::string StatedDigest(const TZipFileCFG& package)
{
    const std::string stated = Utf8FromWide(package.Sha256);
    return AsciiLowered(Trimmed(stated, " \t\r\n"));
}

// Capital letters fail here, so the text must come from StatedDigest, which lowers it.
bool IsHexDigest(const std::string& text)
{
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}
}

bool PackageNeedsDigest(const TZipFileCFG& package, bool signedDescription)
{
    return signedDescription || !StatedDigest(package).empty();
}

std::optional<std::string> PackageDigestProblem(const TZipFileCFG& package, bool signedDescription,
                                                const std::string& actual)
{
    const std::string stated = StatedDigest(package);
    // With no stated hash there is nothing to compare, which is a problem only under a signed
    // description.
    if (stated.empty()) {
        if (!signedDescription) return std::nullopt;
        return "the maker's description gives no SHA-256 for it; the file has SHA-256 " + actual;
    }
    // Tested before the comparison, so that a mistyped hash is reported as malformed and not as a
    // mismatch.
    if (!IsHexDigest(stated))
        return "the SHA-256 in the description is not 64 hexadecimal digits: " + stated;
    if (stated != AsciiLowered(actual))
        return "the maker's description gives SHA-256 " + stated + ", the file has " + actual;
    return std::nullopt;
}
