#pragma once
#include <string>

// Creates the folder and every missing folder above it; true when the folder
// exists afterwards, also when it was there before. Only an absolute path
// ("X:\…" or "\\server\share\…") is created: a relative one would land in
// whatever the current folder happens to be.
bool CreateFolderWithParents(const std::wstring& folder);

// Whether a folder (not a file) of that path exists.
bool IsFolder(const std::wstring& path);
