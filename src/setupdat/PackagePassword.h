#pragma once
#include <string>

// The package password as the archives were made with it: the bytes of the
// system's ANSI code page. Never log the result.
std::string PackagePasswordBytes(const std::wstring& password);
