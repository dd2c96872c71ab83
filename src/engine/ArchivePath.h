#pragma once
#include <optional>
#include <string>
#include <string_view>

// Where an archive entry goes under its base folder: the base, a backslash,
// then the entry's name with forward slashes turned into backslashes. None
// for a name that could put a file anywhere else or that Windows would read
// as something other than a file under the base: an empty name or component,
// a rooted, drive or network name, "." or ".." (also as Windows sees them,
// with trailing dots and blanks dropped), a device name such as CON or
// COM1.txt, a stream (colon), wildcard or control characters.
// A name ending in a slash is a folder entry and keeps its trailing backslash.
std::optional<std::wstring> JoinArchivePath(const std::wstring& baseFolder, std::wstring_view entryName);

// The folder a package is unpacked into: the target folder, exactly one
// backslash, and the package's folder as NormalizedDirInstall gives it; the
// target folder with its backslash for an empty one. None for a package
// folder outside the target folder.
std::optional<std::wstring> PackageFolder(const std::wstring& targetFolder, std::wstring_view dirInstall);

// Where an entry of an archive unpacked into the target folder (a package
// under its folder, or the backup) is written, or why it is refused: beside
// what JoinArchivePath refuses, nothing is written into the installer's own
// folders, where a package's file would take the place of a kept previous
// version or of a backup.
struct TEntryTarget {
    std::optional<std::wstring> path;
    std::string refusal;  // for a refused entry: which one and why, in English as the archive errors are
};
TEntryTarget EntryTarget(const std::wstring& targetFolder, std::wstring_view dirInstall, std::wstring_view entryName);
