/*
 * Joins and splits Windows paths as plain text, without asking the disk.
 */
#include "engine/InstallPaths.h"

std::wstring FolderWithDelimiter(const std::wstring& folder)
{
    return folder.empty() || folder.back() == L'\\' ? folder : folder + L'\\';
}

std::wstring FileInFolder(const std::wstring& folder, const std::wstring& fileName)
{
    return FolderWithDelimiter(folder) + fileName;
}

std::wstring FolderPartOf(const std::wstring& path)
{
    // A colon ends the folder part too: "C:a.zip" gives "C:".
    const size_t end = path.find_last_of(L"\\:");
    return end == std::wstring::npos ? std::wstring() : path.substr(0, end + 1);
}
