#pragma once
#include <string>

// A file directly in a folder: a backslash goes between them unless the
// folder already ends with one.
std::wstring FileInFolder(const std::wstring& folder, const std::wstring& fileName);

// The folder part of a file's path, with its trailing backslash; empty for a bare name.
std::wstring FolderPartOf(const std::wstring& path);
