/*
 * Decides which relative paths are accepted below the target folder and gives them one spelling
 * with backslashes. NormalizedDirInstall drops the leading and trailing parts that do not change
 * the folder and hands the rest to CheckedRelativePath, which judges every component by itself.
 * Neither refuses the installer's own folders; callers ask IsInInstallerFolder for that.
 */
#include "setupdat/RelativePath.h"

#include "base/AsciiText.h"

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
    // The stem ends at the first dot, so "nul.tar.gz" is judged as "NUL".
    const std::wstring stem = Upper(component.substr(0, component.find(L'.')));
    static const std::array<std::wstring_view, 6> plain = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    if (std::find(plain.begin(), plain.end(), stem) != plain.end()) return true;
    // Windows also counts the superscript digits one to three as port numbers, so they are refused
    // like COM1 to COM3.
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

// Windows' 8.3 alias of "NorvikInstall.rollback" ("NORVIK~1.ROL", or a hashed
// stem with a tilde) opens the same folder.
bool IsRollbackShortName(std::wstring_view component)
{
    const std::size_t dot = component.find(L'.');
    // A short name has at most eight characters before its dot; "NORVIK~1" has exactly eight.
    if (dot == std::wstring_view::npos || dot > 8) return false;
    const std::wstring_view stem = component.substr(0, dot);
    return stem.find(L'~') != std::wstring_view::npos && EqualIgnoringAsciiCase(component.substr(dot), L".ROL");
}
}

std::optional<std::wstring> CheckedRelativePath(std::wstring_view path)
{
    std::wstring name(path);
    std::replace(name.begin(), name.end(), L'/', L'\\');
    // The comparison includes the size itself, so that an empty last component is seen: for "a\"
    // start reaches 2, the size, and the empty rest is refused. An empty path is refused in the
    // same way on the first round.
    for (std::size_t start = 0; start <= name.size();) {
        const std::size_t end = std::min(name.find(L'\\', start), name.size());
        if (!IsAcceptableComponent(std::wstring_view(name).substr(start, end - start))) return std::nullopt;
        start = end + 1;
    }
    return name;
}

std::optional<std::wstring> NormalizedDirInstall(std::wstring_view dirInstall)
{
    std::wstring path(dirInstall);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    // Two backslashes name a server's share or a device, not a folder of the target.
    if (path.starts_with(L"\\\\")) return std::nullopt;
    // Together with the loop below this turns "\.\Data" into ".\Data" and then into "Data".
    if (path.starts_with(L'\\')) path.erase(0, 1);
    while (path == L"." || path.starts_with(L".\\")) path.erase(0, std::min<std::size_t>(path.size(), 2));
    // Drops one backslash only; "Data\\" keeps the other and is refused for its empty last
    // component.
    if (path.ends_with(L'\\')) path.pop_back();
    // Returned before the check, which would refuse an empty path, because here it stands for the
    // target folder itself.
    if (path.empty()) return path;
    return CheckedRelativePath(path);
}

bool IsInInstallerFolder(std::wstring_view relativePath)
{
    const std::wstring_view first = relativePath.substr(0, relativePath.find_first_of(L"\\/"));
    return EqualIgnoringAsciiCase(first, RollbackFolderName) || EqualIgnoringAsciiCase(first, BackupFolderName) ||
           IsRollbackShortName(first);
}
