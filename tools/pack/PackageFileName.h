#pragma once
#include <string>

// The name a package is fetched under: its FileName, with ".zip" appended
// when the name has no extension (no dot after the last folder or drive delimiter).
std::wstring PackageFileName(const std::wstring& fileName);
