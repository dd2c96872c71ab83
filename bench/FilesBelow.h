#pragma once
#include "engine/ZipWriter.h"

#include <filesystem>
#include <vector>

// Every file below the folder, named relative to it, in name order so that
// each run packs the same archive.
std::vector<TArchiveItem> FilesBelow(const std::filesystem::path& folder);
