/*
 * Gives the tests their files: fixture folders named by environment variables, whole-file reads
 * and writes, and repeatable filler bytes. Reads and writes are binary, so a CR LF pair comes back
 * unchanged.
 */
#include "support/TestFiles.h"

#include "base/UnicodeConvert.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace fs = std::filesystem;

namespace {
std::wstring FixtureFolderOf(const char* variable)
{
    const char* folder = std::getenv(variable);
    if (!folder) return {};
    std::wstring path = WideFromUtf8(folder);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path + L"\\";
}
}

std::wstring PackageFixtureFolder() { return FixtureFolderOf("NORVIK_PACKAGE_FIXTURES"); }
std::wstring SetupDatFixtureFolder() { return FixtureFolderOf("NORVIK_SETUPDAT_FIXTURES"); }

void WriteFile(const std::wstring& path, const std::string& bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    // A read-only file cannot be opened for writing, so its attributes are saved, cleared and put
    // back after the stream has closed. For a new file the query fails and both steps are skipped.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    std::ofstream(fs::path(path), std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    if (attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(path.c_str(), attributes);
}

std::string ReadFile(const std::wstring& path)
{
    std::ifstream file{fs::path(path), std::ios::binary};
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string RandomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    // Keeps the low byte of each number; the standard fixes this generator's sequence, so a seed
    // gives equal bytes everywhere.
    for (char& c : bytes) c = char(generator());
    return bytes;
}
