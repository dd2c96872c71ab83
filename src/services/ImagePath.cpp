/*
 * Plain string helpers for service paths; the returned view points into the caller's text, which
 * must outlive it.
 */
#include "services/ImagePath.h"

std::wstring_view ImagePathProgram(std::wstring_view imagePath)
{
    while (!imagePath.empty() && imagePath.back() <= L' ') imagePath.remove_suffix(1);
    if (imagePath.size() >= 2 && imagePath.front() == L'"' && imagePath.back() == L'"') {
        const std::wstring_view inner = imagePath.substr(1, imagePath.size() - 2);
        // A quote further inside means several quoted parts, as in "a.exe" "b", so the outer pair
        // does not belong together.
        if (inner.find(L'"') == std::wstring_view::npos) return inner;
    }
    return imagePath;
}

std::wstring PathInFolder(const std::wstring& folder, const std::wstring& relative)
{
    if (folder.empty() || folder.back() == L'\\') return folder + relative;
    return folder + L'\\' + relative;
}
