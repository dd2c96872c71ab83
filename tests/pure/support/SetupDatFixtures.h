#pragma once
#include "setupdat/NativePath.h"
#include "setupdat/ScratchFolder.h"

#include <filesystem>
#include <string>
#include <vector>

// A fixture made by make_setupdat_fixtures.py, by its file name. The Windows
// run finds them prepared beforehand in the folder NORVIK_SETUPDAT_FIXTURES
// names; natively the script runs once per test process into a temporary
// folder that is removed at exit.
std::wstring SetupDatFixture(const std::string& name);
std::string SetupDatFixtureBytes(const std::string& name);

// The descriptions in the encodings a maker may declare: each fixture's name
// and the text its DBName reads as.
struct TDeclaredEncodingFixture {
    std::string file;
    std::wstring text;
};
std::vector<TDeclaredEncodingFixture> DeclaredEncodingFixtures();

// Writes the bytes into the folder (sub-folders are created) and returns the file's path.
std::wstring WriteScratchFile(const TScratchFolder& folder, const std::filesystem::path& relative,
                              const std::string& bytes);
