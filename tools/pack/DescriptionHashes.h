#pragma once
#include <string>
#include <vector>

// The description's bytes with a Sha256 child in every package element
// (ZipFiles/ZipFile), holding the hash of the same position; a Sha256 already
// there is replaced. Everything else stays byte for byte, so that what the
// maker wrote is what is signed. Throws TToolError for a description in a
// 16-bit encoding, one that does not parse, or another number of packages.
std::string WithPackageHashes(const std::string& xml, const std::vector<std::string>& hashes);
