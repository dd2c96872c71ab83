#pragma once
#include <filesystem>
#include <string>

// A new, empty folder of its own in the system's temporary folder, removed
// with everything in it when the object goes. Throws std::runtime_error,
// naming the temporary folder, when it cannot be made.
class TScratchFolder {
public:
    // The folder is named by the prefix and a random number.
    explicit TScratchFolder(const std::string& namePrefix = "norvik-");
    ~TScratchFolder();
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return FPath; }

    // The folder as wide text, ending in a path separator as the installer's
    // temporary folder does.
    std::wstring Folder() const;

    // A new empty sub-folder, ending in a path separator.
    std::wstring SubFolder(const std::wstring& name) const;

private:
    std::filesystem::path FPath;
};
