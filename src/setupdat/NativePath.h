#pragma once
#include <filesystem>
#include <string>

// The installer's code takes paths as wide text; std::filesystem and libzip
// take them in their own forms. On Linux file names are taken as UTF-8.
std::filesystem::path NativePath(const std::wstring& path);
std::wstring WidePath(const std::filesystem::path& path);

// libzip wants UTF-8 file names on Windows too.
std::string Utf8Path(const std::wstring& path);

// The folder holding the file, ending in a path separator ("./" or ".\" for a bare name).
std::wstring FolderOfFile(const std::wstring& path);
