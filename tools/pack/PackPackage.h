#pragma once
#include "PasswordCodePage.h"

#include <string>

// pack-package: every file and sub-folder below the folder into a new package,
// the files deflated and AES-256 encrypted with the package password of the
// description in setupDatPath (ZipPassword's bytes in the code page).
int PackPackage(const std::wstring& folder, const std::wstring& packagePath, const std::wstring& setupDatPath,
                const TPasswordCodePage& codePage);
