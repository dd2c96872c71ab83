/*
 * Walks a folder recursively and returns its sub-folders and regular files as a sorted list, each
 * with its full path and its archive name. A failure to open or advance the walk ends the loop and
 * is thrown after it, so a partial list is not returned.
 */
#include "FolderContents.h"

#include "ToolError.h"

#include "base/UnicodeConvert.h"
#include "setupdat/NativePath.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace {
std::string EntryNameOf(const fs::path& relative)
{
#ifdef _WIN32
    // Goes through wide text, because a narrow string on Windows would depend on the system's code
    // page.
    return Utf8FromWide(relative.generic_wstring());
#else
    return relative.generic_string();
#endif
}

bool SameFile(const fs::path& a, const fs::path& b)
{
    std::error_code ignored;
    return fs::weakly_canonical(a, ignored) == fs::weakly_canonical(b, ignored);
}
}

std::vector<TFolderItem> FolderContents(const std::wstring& folder, const std::wstring& excludedFile)
{
    const fs::path root = NativePath(folder);
    std::error_code error;
    if (!fs::is_directory(root, error)) throw TToolError(Utf8FromWide(folder) + ": not a folder");

    const fs::path excluded = NativePath(excludedFile);
    std::vector<TFolderItem> items;
    fs::recursive_directory_iterator walk(root, error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        const fs::directory_entry& entry = *walk;
        const bool isFolder = entry.is_directory(error);
        // Whatever is neither a folder nor a regular file, such as a socket, is passed over.
        if (!isFolder && !entry.is_regular_file(error)) continue;
        // The cheap name comparison comes first, so that paths are resolved on disk only for
        // candidates. A file of the same name in another sub-folder stays in the list.
        if (entry.path().filename() == excluded.filename() && SameFile(entry.path(), excluded)) continue;
        items.push_back({WidePath(entry.path()), EntryNameOf(entry.path().lexically_relative(root)), isFolder});
    }
    if (error) throw TToolError(Utf8FromWide(folder) + ": cannot list the folder: " + error.message());
    std::sort(items.begin(), items.end(),
              [](const TFolderItem& a, const TFolderItem& b) { return a.EntryName < b.EntryName; });
    return items;
}
