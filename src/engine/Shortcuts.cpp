/*
 * Turns a shell folder and a link name into the path of a .lnk file and leaves the writing to
 * SaveShellLink.
 */
#include "engine/Shortcuts.h"

#include "base/Win32Error.h"
#include "engine/InstallPaths.h"
#include "engine/ShellFolders.h"
#include "engine/ShellLink.h"
#include "wizard/FolderCreation.h"

void CreateDesktopShortcut(const std::wstring& target, const std::wstring& arguments,
                           const std::wstring& description, const std::wstring& linkName)
{
    const std::wstring desktop = ShellFolder(L"Desktop");
    if (desktop.empty()) return;
    // The braces fill TShellLink by position: all three are strings, so a swapped pair would still
    // compile.
    SaveShellLink({target, arguments, description}, FileInFolder(desktop, linkName + L".lnk"));
}

void CreateStartMenuShortcut(const std::wstring& target, const std::wstring& arguments,
                             const std::wstring& description, const std::wstring& linkName,
                             const std::wstring& subFolder)
{
    const std::wstring programs = ShellFolder(L"Programs");
    if (programs.empty()) return;
    const std::wstring folder = subFolder.empty() ? programs : FileInFolder(programs, subFolder);
    // Runs for Programs itself too, and before the save, which creates no folders of its own.
    if (!CreateFolderWithParents(folder)) ThrowLastError(L"Cannot create folder \"" + folder + L"\"");
    SaveShellLink({target, arguments, description}, FileInFolder(folder, linkName + L".lnk"));
}
