#include "engine/InstallPaths.h"

std::wstring FileInFolder(const std::wstring& folder, const std::wstring& fileName)
{
    if (folder.empty() || folder.back() == L'\\') return folder + fileName;
    return folder + L'\\' + fileName;
}

std::wstring FolderPartOf(const std::wstring& path)
{
    const size_t end = path.find_last_of(L"\\:");
    return end == std::wstring::npos ? std::wstring() : path.substr(0, end + 1);
}
