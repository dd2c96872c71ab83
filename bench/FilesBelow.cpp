/*
 * Walks the folder recursively and pairs each regular file's path with its entry name; folders,
 * even empty ones, yield no item.
 */
#include "FilesBelow.h"

#include "setupdat/NativePath.h"

#include <algorithm>

std::vector<TArchiveItem> FilesBelow(const std::filesystem::path& folder)
{
    std::vector<TArchiveItem> items;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            items.push_back({WidePath(entry.path()), WidePath(entry.path().lexically_relative(folder))});
    // Directory iteration has no specified order.
    std::sort(items.begin(), items.end(),
              [](const TArchiveItem& a, const TArchiveItem& b) { return a.entryName < b.entryName; });
    return items;
}
