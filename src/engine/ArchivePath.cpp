#include "engine/ArchivePath.h"

#include <algorithm>
#include <array>
#include <cwctype>

namespace {
constexpr std::wstring_view kForbidden = L"<>:\"|?*";

std::wstring Upper(std::wstring_view text)
{
    std::wstring upper(text);
    for (wchar_t& c : upper) c = wchar_t(std::towupper(c));
    return upper;
}

// Windows opens these whatever folder and extension stand around them.
bool IsDeviceName(std::wstring_view component)
{
    const std::wstring stem = Upper(component.substr(0, component.find(L'.')));
    static const std::array<std::wstring_view, 6> plain = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    if (std::find(plain.begin(), plain.end(), stem) != plain.end()) return true;
    return stem.size() == 4 && (stem.starts_with(L"COM") || stem.starts_with(L"LPT")) &&
           ((stem[3] >= L'0' && stem[3] <= L'9') || stem[3] == L'\u00B9' || stem[3] == L'\u00B2' ||
            stem[3] == L'\u00B3');
}

bool IsAcceptableComponent(std::wstring_view component)
{
    if (component.empty()) return false;
    // Windows drops trailing dots and blanks: "..  " is "..", "a." is "a" — another file than the name says.
    if (component.back() == L'.' || component.back() == L' ') return false;
    for (wchar_t c : component)
        if (c < 32 || kForbidden.find(c) != std::wstring_view::npos) return false;
    return !IsDeviceName(component);
}
}

std::optional<std::wstring> JoinArchivePath(const std::wstring& baseFolder, std::wstring_view entryName)
{
    std::wstring name(entryName);
    std::replace(name.begin(), name.end(), L'/', L'\\');
    const bool folderEntry = !name.empty() && name.back() == L'\\';
    if (folderEntry) name.pop_back();
    if (name.empty() || name.front() == L'\\') return std::nullopt;

    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find(L'\\', start), name.size());
        if (!IsAcceptableComponent(std::wstring_view(name).substr(start, end - start))) return std::nullopt;
        start = end + 1;
    }

    std::wstring path = baseFolder;
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/') path += L'\\';
    path += name;
    if (folderEntry) path += L'\\';
    return path;
}
