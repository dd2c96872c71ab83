/*
 * Runs the shell's common item dialog from creation to result within one call. Options, title and
 * proposed folder have to be set before the modal Show, and the chosen item's path is read after
 * it. Failed calls passed to Check become exceptions, while cancelling is an ordinary false.
 */
#include "ui/DirectoryDialog.h"

#include "base/Win32Error.h"
#include "ui/ComObject.h"

#include <shobjidl.h>

namespace {
void Check(HRESULT result, const wchar_t* what)
{
    if (FAILED(result)) throw Win32Error(what, static_cast<unsigned long>(result));
}
}

bool TDirectoryDialogNv::Execute()
{
    // Declared first so that it is destroyed last, after the interface pointers below.
    ComScope com;
    ComPtr<IFileOpenDialog> dialog;
    Check(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IFileOpenDialog),
                           reinterpret_cast<void**>(dialog.Out())),
          L"CoCreateInstance FileOpenDialog");
    FILEOPENDIALOGOPTIONS options = 0;
    Check(dialog->GetOptions(&options), L"IFileOpenDialog::GetOptions");
    // The dialog's own defaults are kept and added to. FOS_FORCEFILESYSTEM admits only items with
    // a real path, which SIGDN_FILESYSPATH below relies on.
    Check(dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM), L"IFileOpenDialog::SetOptions");
    if (!Title.empty()) Check(dialog->SetTitle(Title.c_str()), L"IFileOpenDialog::SetTitle");
    if (!DirName.empty()) {
        ComPtr<IShellItem> folder;
        // A proposed folder that does not exist opens the picker at its default place instead.
        if (SUCCEEDED(SHCreateItemFromParsingName(DirName.c_str(), nullptr, __uuidof(IShellItem),
                                                  reinterpret_cast<void**>(folder.Out()))))
            dialog->SetDefaultFolder(folder.Get());
        dialog->SetFileName(DirName.c_str());
    }
    HRESULT shown = dialog->Show(owner_);
    // Cancelling arrives as a failure code, so it is sorted out before Check would throw for it.
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return false;
    Check(shown, L"IFileOpenDialog::Show");
    ComPtr<IShellItem> chosen;
    Check(dialog->GetResult(chosen.Out()), L"IFileOpenDialog::GetResult");
    PWSTR path = nullptr;
    Check(chosen->GetDisplayName(SIGDN_FILESYSPATH, &path), L"IShellItem::GetDisplayName");
    DirName = path;
    CoTaskMemFree(path);
    return true;
}
