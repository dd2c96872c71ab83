#include "wizard/FolderCreation.h"

#include "base/AsciiText.h"

#include <windows.h>

#include <optional>

namespace {
// The length of the part that names a drive or a share, which no one creates.
std::optional<size_t> RootLength(const std::wstring& path)
{
    if (path.size() >= 3 && AsciiUpper(path[0]) >= L'A' && AsciiUpper(path[0]) <= L'Z' && path[1] == L':' &&
        path[2] == L'\\')
        return 3;
    if (!path.starts_with(L"\\\\")) return std::nullopt;
    const size_t afterServer = path.find(L'\\', 2);
    if (afterServer == std::wstring::npos || afterServer == 2) return std::nullopt;
    const size_t afterShare = path.find(L'\\', afterServer + 1);
    if (afterShare == afterServer + 1) return std::nullopt;
    return afterShare == std::wstring::npos ? path.size() : afterShare + 1;
}

}

bool IsFolder(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateFolderWithParents(const std::wstring& folder)
{
    return TKnownFolders().Create(folder);
}

bool TKnownFolders::Create(const std::wstring& folder)
{
    if (folders_.contains(folder)) return true;
    const std::optional<size_t> root = RootLength(folder);
    if (!root) return false;
    size_t end = *root;
    do {
        end = folder.find(L'\\', end + 1);
        const std::wstring level = folder.substr(0, end);
        if (level.size() <= *root || level.back() == L'\\' || folders_.contains(level)) continue;
        // An existing folder may answer with an error other than "already exists" (access denied
        // on a protected one), so whatever the answer, what counts is that the folder is there.
        if (!CreateDirectoryW(level.c_str(), nullptr) && !IsFolder(level)) return false;
        folders_.insert(level);
    } while (end != std::wstring::npos);
    if (!folders_.contains(folder) && !IsFolder(folder)) return false;
    folders_.insert(folder);
    return true;
}
