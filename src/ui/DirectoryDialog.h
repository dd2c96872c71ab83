#pragma once
#include <windows.h>

#include <string>

// The system's folder picker (the common item dialog in folder-picking mode).
class TDirectoryDialogNv {
public:
    // `owner`: the window the picker is modal for; none is allowed.
    explicit TDirectoryDialogNv(HWND owner = nullptr) : owner_(owner) {}

    // In: the folder proposed when the picker opens; out: the folder the user confirmed.
    std::wstring DirName;
    // Empty gives the system's title.
    std::wstring Title;

    // Shows the picker modally; true with DirName set to the chosen folder's
    // full path, false when the user cancelled (DirName unchanged). Throws
    // Win32Error when the picker cannot be made or shown.
    bool Execute();

private:
    HWND owner_;
};
