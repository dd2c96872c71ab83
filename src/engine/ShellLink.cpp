/*
 * Builds a shortcut in a COM shell link object, then writes it to disk through the same object's
 * IPersistFile interface; a failed COM call ends the work with an exception.
 */
#include "engine/ShellLink.h"

#include "base/Win32Error.h"
#include "engine/InstallPaths.h"
#include "ui/ComObject.h"

#include <windows.h>
#include <shlobj.h>

namespace {
// Success codes other than S_OK, such as S_FALSE (1), pass too, as FAILED is true for negative
// values only.
void Check(HRESULT result, const std::wstring& what)
{
    if (FAILED(result)) throw Win32Error(what, static_cast<unsigned long>(result));
}
}

void SaveShellLink(const TShellLink& link, const std::wstring& fileName)
{
    // Declared before the COM pointers, so that it is destroyed after them, also when a Check
    // throws.
    ComScope com;
    ComPtr<IShellLinkW> shellLink;
    Check(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                           reinterpret_cast<void**>(shellLink.Out())),
          L"CoCreateInstance ShellLink");
    Check(shellLink->SetPath(link.Target.c_str()), L"IShellLink::SetPath");
    Check(shellLink->SetArguments(link.Arguments.c_str()), L"IShellLink::SetArguments");
    Check(shellLink->SetWorkingDirectory(FolderPartOf(link.Target).c_str()), L"IShellLink::SetWorkingDirectory");
    Check(shellLink->SetDescription(link.Description.c_str()), L"IShellLink::SetDescription");
    ComPtr<IPersistFile> file;
    Check(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Out())),
          L"IShellLink::QueryInterface IPersistFile");
    // A shortcut of an earlier installation goes, so that the new one is not saved beside it under another name.
    DeleteFileW(fileName.c_str());
    // FALSE: the link object does not adopt this name as its current file.
    Check(file->Save(fileName.c_str(), FALSE), L"Cannot save the shortcut \"" + fileName + L"\"");
}
