#include "FilesBelow.h"

#include <algorithm>

std::vector<TArchiveItem> FilesBelow(const std::filesystem::path& folder)
{
    std::vector<TArchiveItem> items;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            items.push_back({entry.path(), entry.path().lexically_relative(folder).wstring()});
    std::sort(items.begin(), items.end(),
              [](const TArchiveItem& a, const TArchiveItem& b) { return a.entryName < b.entryName; });
    return items;
}
