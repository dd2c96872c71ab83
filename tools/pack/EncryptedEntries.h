#pragma once
#include "ZipArchive.h"

#include <string>

// Entries of the archives the maker ships: deflated at the highest level and
// encrypted with AES-256 under the given password (its bytes as given).

void AddEncryptedBytes(TZipArchive& archive, const std::string& entryName, const std::string& bytes,
                       const std::string& password);
void AddEncryptedFile(TZipArchive& archive, const std::string& entryName, const std::wstring& filePath,
                      const std::string& password);

// A folder entry has no data, so there is nothing to encrypt.
void AddFolder(TZipArchive& archive, const std::string& entryName);

// Refuses to start when this libzip was built without AES.
void RequireAesSupport();
