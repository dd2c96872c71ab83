#pragma once
#include "setupdat/TypeInstall.h"

#include <string>
#include <vector>

// One package of the installation description: a ZIP file unpacked into a
// sub-folder of the target folder.
class TZipFileCFG {
public:
    std::wstring FileName;
    TTypeInstall TypeInstall = tiFenna;
    std::wstring DirInstall;      // relative to the target folder; empty is the target folder itself
    bool Jazyk = false;           // a language pack
    std::wstring JazykKod;
    bool ForOnlyVersion = false;  // only for installations of exactly its own kind
    std::wstring Sha256;          // of the package file, hexadecimal, as the maker's description states it

    void Clear();
};

// Whether the install run fetches and unpacks the package. Language codes are
// compared exactly, letter case included.
bool IsPackageSelected(const TZipFileCFG& package, TTypeInstallSet setOfInstallTypeFiles,
                       TTypeInstall installType, const std::vector<std::wstring>& languageCodes);

// The file the package is fetched and unpacked from: its FileName, with ".zip"
// appended when the name has no extension (no dot after the last folder or
// drive delimiter).
std::wstring PackageArchiveName(const TZipFileCFG& package);
