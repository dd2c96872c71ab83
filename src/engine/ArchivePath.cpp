/*
 * Builds the paths that archive entries are written to, refusing names that would leave their
 * folder. EntryTarget normalises the package folder, joins the entry's name to it, and then checks
 * the result against the installer's own folders. The first check that fails ends the work with a
 * refusal text and no path.
 */
#include "engine/ArchivePath.h"

#include "base/UnicodeConvert.h"
#include "engine/InstallPaths.h"
#include "setupdat/RelativePath.h"

std::optional<std::wstring> JoinArchivePath(const std::wstring& baseFolder, std::wstring_view entryName)
{
    std::wstring_view name = entryName;
    const bool folderEntry = !name.empty() && (name.back() == L'/' || name.back() == L'\\');
    // One separator is removed for the check and put back at the end, so "docs/" under C:\App
    // gives C:\App\docs\.
    if (folderEntry) name.remove_suffix(1);
    const std::optional<std::wstring> relative = CheckedRelativePath(name);
    if (!relative) return std::nullopt;

    std::wstring path = baseFolder;
    // An empty base gets no backslash, which would otherwise turn the relative result into a
    // rooted path.
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/') path += L'\\';
    path += *relative;
    if (folderEntry) path += L'\\';
    return path;
}

std::optional<std::wstring> PackageFolder(const std::wstring& targetFolder, std::wstring_view dirInstall)
{
    const std::optional<std::wstring> folder = NormalizedDirInstall(dirInstall);
    if (!folder) return std::nullopt;
    return FolderWithDelimiter(targetFolder) + *folder;
}

TEntryTarget EntryTarget(const std::wstring& targetFolder, std::wstring_view dirInstall, std::wstring_view entryName)
{
    const std::string entry = "The entry " + Utf8FromWide(std::wstring(entryName));
    const std::optional<std::wstring> folder = NormalizedDirInstall(dirInstall);
    if (!folder)
        return {std::nullopt, entry + " would be written outside the folder " + Utf8FromWide(targetFolder) +
                                  " (its package folder is " + Utf8FromWide(std::wstring(dirInstall)) + ")"};
    const std::wstring base = FolderWithDelimiter(targetFolder) + *folder;
    std::optional<std::wstring> path = JoinArchivePath(base, entryName);
    if (!path) return {std::nullopt, entry + " would be written outside the folder " + Utf8FromWide(base)};
    // The check needs the path from the target folder, not from the package folder, since either
    // part may supply the first component.
    const std::wstring relative = folder->empty() ? std::wstring(entryName) : *folder + L"\\" + std::wstring(entryName);
    if (IsInInstallerFolder(relative))
        return {std::nullopt, entry + " would be written into the installer's own folder " +
                                  Utf8FromWide(FolderWithDelimiter(targetFolder) +
                                               relative.substr(0, relative.find_first_of(L"\\/")))};
    // An accepted entry has a path and an empty refusal.
    return {std::move(path), {}};
}
