#pragma once
#include <string>

// The folder with a trailing backslash, unless it has one already or is empty.
std::wstring FolderWithDelimiter(const std::wstring& folder);

// A file directly in a folder: a backslash goes between them unless the
// folder already ends with one.
std::wstring FileInFolder(const std::wstring& folder, const std::wstring& fileName);

// The folder part of a file's path, with its trailing backslash; empty for a bare name.
std::wstring FolderPartOf(const std::wstring& path);
