/*
 * Appends ".zip" unless the last delimiter is a dot: "v1.2\data" becomes "v1.2\data.zip",
 * "data.pak" stays.
 */
#include "PackageFileName.h"

std::wstring PackageFileName(const std::wstring& fileName)
{
    const std::size_t last = fileName.find_last_of(L".\\/:");
    if (last != std::wstring::npos && fileName[last] == L'.') return fileName;
    return fileName + L".zip";
}
