#pragma once
#include <optional>
#include <string>
#include <string_view>

// Paths that packages and the installation description name relative to the
// target folder, and the folders of the target that belong to the installer.

// The path with forward slashes turned into backslashes when every component
// names a file or folder of its own below the folder; none for an empty path,
// an empty component (so also a rooted or network path), "." or "..", a drive
// or stream (colon), wildcard or control characters, a device name such as
// CON or COM1.txt, or a trailing dot or blank, which Windows drops and so
// writes another name than the one the path says.
std::optional<std::wstring> CheckedRelativePath(std::wstring_view path);

// The package folder as the copy and the journal use it: one leading
// backslash (or slash), leading ".\" and one trailing backslash dropped, since
// Windows reads "target\" + "\Data\" as target\Data as well; "" is the target
// folder itself. What stays must pass CheckedRelativePath: "..", a drive or a
// network path would put the package outside the target folder.
std::optional<std::wstring> NormalizedDirInstall(std::wstring_view dirInstall);

// The installer's own folders in the target folder: the rollback journal with
// the kept previous versions, and the backup archives.
inline constexpr std::wstring_view RollbackFolderName = L"NorvikInstall.rollback";
inline constexpr std::wstring_view BackupFolderName = L"Backup";

// Whether a path relative to the target folder (either slash) is one of the
// installer's own folders or lies in one, in any letter case, also under the
// short name that Windows gives the rollback folder (NORVIK~1.ROL).
bool IsInInstallerFolder(std::wstring_view relativePath);
