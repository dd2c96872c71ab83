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
