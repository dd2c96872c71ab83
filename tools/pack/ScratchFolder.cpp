/*
 * Makes a uniquely named temporary folder and deletes it with its contents when the object is
 * destroyed. FPath is set only once the folder has been created, and ends in a separator so that
 * names can be appended directly.
 */
#include "ScratchFolder.h"

#include "NativePath.h"
#include "ToolError.h"

#include "setupdat/LocalFile.h"

#include <filesystem>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

// When no folder can be made the constructor throws, so the destructor does not run and nothing is
// removed.
TScratchFolder::TScratchFolder()
{
    std::error_code error;
    const fs::path temp = fs::temp_directory_path(error);
    if (error) throw TToolError("no temporary folder: " + error.message());
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = temp / ("NorvikPack-" + std::to_string(random()));
        // True only if this call created the folder. A folder that already exists gives false
        // without an error, and the loop tries another number.
        if (fs::create_directory(candidate, error)) {
            FPath = WidePath(candidate) + PathSeparator;
            return;
        }
        if (error) throw TToolError("cannot create a folder in " + temp.string() + ": " + error.message());
    }
    throw TToolError("cannot find a free folder name in " + temp.string());
}

// The error_code form keeps a failed removal, such as a file still in use, from throwing out of
// the destructor, which would end the program.
TScratchFolder::~TScratchFolder()
{
    std::error_code ignored;
    fs::remove_all(NativePath(FPath), ignored);
}

// Creates a single level only, so the name should not contain a parent folder that does not exist
// yet.
std::wstring TScratchFolder::SubFolder(const std::wstring& name) const
{
    const std::wstring folder = FPath + name;
    std::error_code error;
    fs::create_directory(NativePath(folder), error);
    if (error) throw TToolError("cannot create " + Utf8Path(folder) + ": " + error.message());
    return folder + PathSeparator;
}
