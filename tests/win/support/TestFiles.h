#pragma once
#include <cstddef>
#include <string>

// The folder of the packages that make_package_fixtures.py made for this test
// run (NORVIK_PACKAGE_FIXTURES), ending in a backslash; empty when not set.
std::wstring PackageFixtureFolder();
// The same for the descriptions of make_setupdat_fixtures.py (NORVIK_SETUPDAT_FIXTURES).
std::wstring SetupDatFixtureFolder();

// Writes a file with its missing folders; a read-only file is written and stays read-only.
void WriteFile(const std::wstring& path, const std::string& bytes);
// The file's bytes; empty when it cannot be read.
std::string ReadFile(const std::wstring& path);
// The same bytes for the same seed.
std::string RandomBytes(std::size_t size, unsigned seed);
