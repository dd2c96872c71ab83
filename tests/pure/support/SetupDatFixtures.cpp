#include "support/SetupDatFixtures.h"

#include "setupdat/LocalFile.h"
#include "setupdat/UnicodeConvert.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

namespace {
std::filesystem::path MakeUniqueFolder()
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto folder = std::filesystem::temp_directory_path() / ("norvik-setupdat-" + std::to_string(random()));
        if (std::filesystem::create_directory(folder)) return folder;
    }
    throw std::runtime_error("cannot create a scratch folder");
}

std::wstring FixtureFolder()
{
    if (const char* prepared = std::getenv("NORVIK_SETUPDAT_FIXTURES")) return WideFromUtf8(prepared);
#ifdef NORVIK_SETUPDAT_FIXTURE_SCRIPT
    static TScratchFolder made;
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

std::wstring WidePath(const std::filesystem::path& path)
{
#ifdef _WIN32
    return path.wstring();
#else
    return WideFromUtf8(path.string());
#endif
}

std::filesystem::path FileSystemPath(const std::wstring& fileName)
{
#ifdef _WIN32
    return std::filesystem::path(fileName);
#else
    std::string utf8 = Utf8FromWide(fileName);
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
#endif
}

TScratchFolder::TScratchFolder() : FPath(MakeUniqueFolder()) {}

TScratchFolder::~TScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
}

std::wstring TScratchFolder::Folder() const
{
    return WidePath(FPath / "");
}

std::wstring TScratchFolder::Write(const std::filesystem::path& relative, const std::string& bytes) const
{
    std::filesystem::path file = FPath / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return WidePath(file);
}
