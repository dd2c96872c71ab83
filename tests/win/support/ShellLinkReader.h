#pragma once
#include <string>

// A shortcut as the shell reads it back.
struct TLinkContents {
    std::wstring target;
    std::wstring arguments;
    std::wstring workingFolder;
    std::wstring description;
};

// Throws std::runtime_error when the file is no shell link.
TLinkContents ReadShellLink(const std::wstring& fileName);
