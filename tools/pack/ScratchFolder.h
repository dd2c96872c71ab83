#pragma once
#include <string>

// A new, empty folder of the tool's own in the system's temporary folder,
// removed with everything in it when the object goes.
class TScratchFolder {
public:
    TScratchFolder();
    ~TScratchFolder();
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    // Ends in a path separator, as the installer's temporary folder does.
    const std::wstring& Path() const { return FPath; }

    // A new empty sub-folder, ending in a path separator.
    std::wstring SubFolder(const std::wstring& name) const;

private:
    std::wstring FPath;
};
