/*
 * Loads a shortcut through the shell's own COM object and copies four of its strings. Creating the
 * object, asking for IPersistFile and loading the file must succeed in that order, and Check
 * throws if one fails; the results of the getters after that are not looked at.
 */
#include "support/ShellLinkReader.h"

#include "ui/ComObject.h"

#include <windows.h>
#include <shlobj.h>

#include <stdexcept>

namespace {
void Check(HRESULT result, const char* what)
{
    if (FAILED(result)) throw std::runtime_error(what);
}

// Lends the getter a zeroed buffer, so a field the getter leaves untouched reads as an empty
// string.
template <typename Getter>
std::wstring Text(Getter get)
{
    wchar_t buffer[INFOTIPSIZE] = {};
    get(buffer, INFOTIPSIZE);
    return buffer;
}
}

TLinkContents ReadShellLink(const std::wstring& fileName)
{
    // Declared first and so destroyed last: COM must stay initialised until both interface
    // pointers have been released.
    ComScope com;
    ComPtr<IShellLinkW> link;
    Check(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                           reinterpret_cast<void**>(link.Out())),
          "CoCreateInstance ShellLink");
    ComPtr<IPersistFile> file;
    Check(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Out())), "IPersistFile");
    Check(file->Load(fileName.c_str(), STGM_READ), "IPersistFile::Load");
    TLinkContents contents;
    // SLGP_RAWPATH gives the path as stored, with environment variables such as %windir% not
    // expanded.
    contents.target = Text([&](wchar_t* b, int n) { link->GetPath(b, n, nullptr, SLGP_RAWPATH); });
    contents.arguments = Text([&](wchar_t* b, int n) { link->GetArguments(b, n); });
    contents.workingFolder = Text([&](wchar_t* b, int n) { link->GetWorkingDirectory(b, n); });
    contents.description = Text([&](wchar_t* b, int n) { link->GetDescription(b, n); });
    return contents;
}
