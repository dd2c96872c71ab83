#pragma once
#include <string>

// Shortcuts for the current user, named linkName + ".lnk", in place of any of
// the same name. The folders come from the user's "Shell Folders" values; when
// a value is missing, no shortcut is made and nothing is said. A shortcut
// that cannot be saved throws Win32Error.
void CreateDesktopShortcut(const std::wstring& target, const std::wstring& arguments,
                           const std::wstring& description, const std::wstring& linkName);
// In the Start menu's Programs folder, or in its sub-folder (made with any
// missing parents) when one is given.
void CreateStartMenuShortcut(const std::wstring& target, const std::wstring& arguments,
                             const std::wstring& description, const std::wstring& linkName,
                             const std::wstring& subFolder);
