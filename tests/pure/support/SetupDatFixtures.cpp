/*
 * Turns a fixture's name into a path or its bytes, and writes scratch files for tests. Every
 * lookup asks for one folder: the one the environment names or, where the build defines the
 * script, a temporary folder that the first lookup fills by running it. A read that fails throws,
 * so a missing fixture cannot pass for an empty one.
 */
#include "support/SetupDatFixtures.h"

#include "base/UnicodeConvert.h"
#include "setupdat/LocalFile.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {
std::wstring FixtureFolder()
{
    if (const char* prepared = std::getenv("NORVIK_SETUPDAT_FIXTURES")) return WideFromUtf8(prepared);
#ifdef NORVIK_SETUPDAT_FIXTURE_SCRIPT
    static TScratchFolder made("norvik-setupdat-");
    // The initialiser runs once, so later lookups reuse the filled folder; if it throws, the next
    // lookup tries again.
    static const bool ran = [] {
        std::string command = std::string("'") + NORVIK_PYTHON3 + "' '" + NORVIK_SETUPDAT_FIXTURE_SCRIPT + "' '" +
                              made.Path().string() + "'";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("fixture script failed: " + command);
        return true;
    }();
    (void)ran;
    return WidePath(made.Path());
#else
    throw std::runtime_error("NORVIK_SETUPDAT_FIXTURES is not set: run the tests through ctest");
#endif
}
}

std::wstring SetupDatFixture(const std::string& name)
{
    return FixtureFolder() + L"/" + WideFromUtf8(name);
}

std::string SetupDatFixtureBytes(const std::string& name)
{
    auto bytes = ReadFileBytes(SetupDatFixture(name));
    if (!bytes) throw std::runtime_error("cannot read fixture " + name);
    return *bytes;
}

std::wstring WriteScratchFile(const TScratchFolder& folder, const std::filesystem::path& relative,
                              const std::string& bytes)
{
    std::filesystem::path file = folder.Path() / relative;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream is destroyed at the end of this statement, so the file is closed before
    // its path is returned.
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return WidePath(file);
}

std::vector<TDeclaredEncodingFixture> DeclaredEncodingFixtures()
{
    std::vector<TDeclaredEncodingFixture> fixtures;
    std::istringstream listing(SetupDatFixtureBytes("declared-encodings.txt"));
    for (std::string line; std::getline(listing, line);) {
        const std::size_t tab = line.find('\t');
        // Splits at the first tab; a line without one is skipped.
        if (tab != std::string::npos) fixtures.push_back({line.substr(0, tab), WideFromUtf8(line.substr(tab + 1))});
    }
    return fixtures;
}
