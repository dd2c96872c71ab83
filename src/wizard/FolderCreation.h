#pragma once
#include <set>
#include <string>

// Creates the folder and every missing folder above it; true when the folder
// exists afterwards, also when it was there before. Only an absolute path
// ("X:\…" or "\\server\share\…") is created: a relative one would land in
// whatever the current folder happens to be.
bool CreateFolderWithParents(const std::wstring& folder);

// Whether a folder (not a file) of that path exists.
bool IsFolder(const std::wstring& path);

// The folders that one run has made or found, so that the files of a folder
// walk its path once rather than each from the drive root.
class TKnownFolders {
public:
    // As CreateFolderWithParents, skipping the folders made or found before.
    bool Create(const std::wstring& folder);
    // After a file could not be created in a folder believed to be there
    // (someone removed it meanwhile), every folder is looked at again.
    void Forget() { folders_.clear(); }

private:
    std::set<std::wstring> folders_;
};
