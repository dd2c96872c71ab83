#pragma once
#include <string>
#include <vector>

// One file or sub-folder below the folder a package is made from.
struct TFolderItem {
    std::wstring Path;     // as the file system names it
    std::string EntryName; // relative to the folder, forward slashes, UTF-8
    bool IsFolder = false;
};

// Everything below the folder, sub-folders included, sorted by entry name so
// that a package lists its files in the same order on every machine. The file
// given as excluded (the package being written) is left out. Throws when the
// folder cannot be listed.
std::vector<TFolderItem> FolderContents(const std::wstring& folder, const std::wstring& excludedFile);
