/*
 * Runs the system's save dialog from the object's fields and writes the chosen path back to
 * FileName only when the user confirms.
 */
#include "ui/SaveDialog.h"

#include "ui/FileFilter.h"

#include <commdlg.h>

#include <algorithm>
#include <stdexcept>
#include <string>

bool TSaveDialog::Execute(HWND owner)
{
    const std::wstring filter = SystemFileFilter(Filter);
    std::wstring path = FileName;
    // Long enough for any path the dialog may give back.
    path.resize(std::max<size_t>(path.size(), 32768), L'\0');
    OPENFILENAMEW dialog{sizeof dialog};
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    dialog.nFilterIndex = 1;
    // One buffer serves both ways: it starts with the proposed name and receives the chosen path.
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = DWORD(path.size());
    dialog.lpstrDefExt = DefaultExt.empty() ? nullptr : DefaultExt.c_str();
    dialog.lpstrTitle = Title.empty() ? nullptr : Title.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameW(&dialog)) {
        // An error code of zero means the user cancelled, which is no failure.
        if (DWORD error = CommDlgExtendedError())
            throw std::runtime_error("GetSaveFileName failed with dialog error " + std::to_string(error));
        return false;
    }
    // Going through c_str() ends the name at its first null and drops the rest of the buffer.
    FileName = path.c_str();
    return true;
}
