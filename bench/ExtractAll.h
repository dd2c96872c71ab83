#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

// Extracts every entry of the package below the folder as the installer places
// entries: folders created as needed, each file written under a temporary name,
// given the entry's time and then renamed. Returns how many files it wrote.
// Throws what TArchiveReader throws, and std::runtime_error for a name that
// would leave the folder.
std::size_t ExtractAll(const std::filesystem::path& package, const std::string& password,
                       const std::filesystem::path& folder);
