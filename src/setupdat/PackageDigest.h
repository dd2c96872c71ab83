#pragma once
#include "setupdat/ZipFileCFG.h"

#include <optional>
#include <string>

// Whether the package file must be hashed before it is unpacked: the maker
// signed the description, or the description states the package's hash.
bool PackageNeedsDigest(const TZipFileCFG& package, bool signedDescription);

// Why a package file whose SHA-256 is `actual` (hexadecimal) may not be
// unpacked, in English for the log; nothing when it may.
std::optional<std::string> PackageDigestProblem(const TZipFileCFG& package, bool signedDescription,
                                                const std::string& actual);
