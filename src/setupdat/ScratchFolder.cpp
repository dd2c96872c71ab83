/*
 * Creates a temporary folder under a random name, hands out its path for others to fill, and
 * deletes the whole tree when the object goes. The constructor either sets FPath or throws, so the
 * other methods can count on a folder having been made.
 */
#include "setupdat/ScratchFolder.h"

#include "setupdat/LocalFile.h"
#include "setupdat/NativePath.h"

#include <random>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

TScratchFolder::TScratchFolder(const std::string& namePrefix)
{
    std::error_code error;
    const fs::path temp = fs::temp_directory_path(error);
    if (error) throw std::runtime_error("no temporary folder: " + error.message());
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = temp / (namePrefix + std::to_string(random()));
        // False without an error means that the name is already taken, and the loop tries another
        // number; a real error would recur and ends the search at once.
        if (fs::create_directory(candidate, error)) {
            FPath = candidate;
            return;
        }
        if (error)
            throw std::runtime_error("cannot create a folder in " + Utf8Path(WidePath(temp)) + ": " + error.message());
    }
    throw std::runtime_error("cannot find a free folder name in " + Utf8Path(WidePath(temp)));
}

TScratchFolder::~TScratchFolder()
{
    // A destructor must not throw, so a file that cannot be deleted stays behind without notice.
    std::error_code ignored;
    fs::remove_all(FPath, ignored);
}

std::wstring TScratchFolder::Folder() const
{
    return WidePath(FPath) + PathSeparator;
}

std::wstring TScratchFolder::SubFolder(const std::wstring& name) const
{
    const std::wstring folder = Folder() + name;
    std::error_code error;
    // Makes one level only; a name with a missing parent folder fails.
    fs::create_directory(NativePath(folder), error);
    if (error) throw std::runtime_error("cannot create " + Utf8Path(folder) + ": " + error.message());
    return folder + PathSeparator;
}
