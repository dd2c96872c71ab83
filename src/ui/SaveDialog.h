#pragma once
#include <windows.h>

#include <string>

// The system's dialog for choosing the name of a file to save.
class TSaveDialog {
public:
    // In: the name proposed; out: the full path the user confirmed.
    std::wstring FileName;
    // Pairs of description and pattern joined by "|" (see FileFilter.h).
    std::wstring Filter;
    // Added when the user types a name without an extension, e.g. "log".
    std::wstring DefaultExt;
    // Empty gives the system's title.
    std::wstring Title;

    // Shows the dialog modally for `owner`; true when the user confirmed a
    // name (asking first whether to replace an existing file), false when
    // the user cancelled. Throws std::runtime_error when the dialog fails.
    bool Execute(HWND owner);
};
