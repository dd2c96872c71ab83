#pragma once
#include "setupdat/ZipEntryName.h"

#include <cstdint>
#include <string>
#include <vector>

struct TPackageSummary {
    std::uint64_t Files = 0;
    std::uint64_t Folders = 0;
    std::uint64_t Bytes = 0;  // unpacked
    // Each entry whose name has no UTF-8 flag and is not ASCII: which one,
    // and how the installer reads its name. A maker's archiver may have
    // written it in a code page that the users' Windows does not read.
    std::vector<std::string> NameReadings;
    // Each entry that lies in the installer's own folders when the package
    // goes into the target folder itself, where the installer refuses it.
    std::vector<std::string> InstallerFolderEntries;
};

// Reads every entry of a package to its end with the password, as unpacking
// would, without keeping the data: each entry is decrypted, inflated and
// checked against its checksum or authentication code. Throws TZipError
// naming the file and the entry at the first failure; its ZipCode tells a
// wrong password (ZIP_ER_WRONGPASSWD) from damage.
// Names are read as the installer reads them, with the OEM code page.
TPackageSummary ReadWholePackage(const std::wstring& path, const std::string& password, const TOemCodePage& oem);
