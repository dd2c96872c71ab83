#pragma once
#include <string>

// pack-package: every file and sub-folder below the folder into a new package,
// the files deflated and AES-256 encrypted with the package password of the
// description in setupDatPath (the UTF-8 bytes of ZipPassword).
int PackPackage(const std::wstring& folder, const std::wstring& packagePath, const std::wstring& setupDatPath);
