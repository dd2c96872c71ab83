#pragma once
#include <string>

// What a shortcut starts and how the shell shows it.
struct TShellLink {
    std::wstring Target;
    std::wstring Arguments;
    std::wstring Description;
};

// Saves the link as a .lnk file, in place of any file of that name; the
// program starts in the target's own folder. A failure of the shell's link
// object or of the saving throws Win32Error with the HRESULT.
void SaveShellLink(const TShellLink& link, const std::wstring& fileName);
