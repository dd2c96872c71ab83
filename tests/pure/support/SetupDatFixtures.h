#pragma once
#include <filesystem>
#include <string>

// A fixture made by make_setupdat_fixtures.py, by its file name. The Windows
// run finds them prepared beforehand in the folder NORVIK_SETUPDAT_FIXTURES
// names; natively the script runs once per test process into a temporary
// folder that is removed at exit.
std::wstring SetupDatFixture(const std::string& name);
std::string SetupDatFixtureBytes(const std::string& name);

// Between the program's wide file names and std::filesystem: on Windows as
// they are, on Linux through UTF-8.
std::wstring WidePath(const std::filesystem::path& path);
std::filesystem::path FileSystemPath(const std::wstring& fileName);

// An empty folder of its own under the temporary folder, removed with the object.
class TScratchFolder {
public:
    TScratchFolder();
    ~TScratchFolder();
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return FPath; }
    // The folder with a path separator at the end.
    std::wstring Folder() const;
    // Writes the bytes into the folder (sub-folders are created) and returns the file's path.
    std::wstring Write(const std::filesystem::path& relative, const std::string& bytes) const;

private:
    std::filesystem::path FPath;
};
