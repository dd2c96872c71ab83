#pragma once
#include <cstdint>
#include <string>

struct TPackageSummary {
    std::uint64_t Files = 0;
    std::uint64_t Folders = 0;
    std::uint64_t Bytes = 0;  // unpacked
};

// Reads every entry of a package to its end with the password, as unpacking
// would, without keeping the data: each entry is decrypted, inflated and
// checked against its checksum or authentication code. Throws TZipError
// naming the file and the entry at the first failure; its ZipCode tells a
// wrong password (ZIP_ER_WRONGPASSWD) from damage.
TPackageSummary ReadWholePackage(const std::wstring& path, const std::string& password);
