/*
 * Starts a program by asking the running desktop shell to do it. The way there is a chain of COM
 * interfaces, each obtained from the one before: the list of shell windows, the desktop's browser,
 * its view, the view's automation object and at last the shell's application object. The first
 * step that fails ends the chain, and its name and HRESULT become the outcome.
 */
#include "engine/DesktopShellStart.h"

#include "ui/ComObject.h"

#include <windows.h>
#include <exdisp.h>
#include <servprov.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shlobj.h>

#include <cwchar>

namespace {
// A VARIANT argument, cleared on every way out.
class TVariant {
public:
    // Delegating to the default constructor runs VariantInit before the value is set, so the
    // destructor has an initialised VARIANT to clear.
    explicit TVariant(int number) : TVariant()
    {
        V_VT(&value_) = VT_I4;
        V_I4(&value_) = number;
    }
    explicit TVariant(const std::wstring& text) : TVariant()
    {
        V_VT(&value_) = VT_BSTR;
        // The BSTR belongs to the variant from here on; VariantClear frees it.
        V_BSTR(&value_) = SysAllocStringLen(text.data(), UINT(text.size()));
    }
    TVariant() { VariantInit(&value_); }
    ~TVariant() { VariantClear(&value_); }
    TVariant(const TVariant&) = delete;
    TVariant& operator=(const TVariant&) = delete;

    VARIANT* Get() { return &value_; }

private:
    VARIANT value_;
};

// For E_ACCESSDENIED the text is the step followed by " 0x80070005". With its terminator the code
// takes 12 of the 16 characters.
TOutcome StepFailed(const wchar_t* step, HRESULT result)
{
    wchar_t code[16];
    std::swprintf(code, 16, L" 0x%08lX", static_cast<unsigned long>(result));
    return TOutcome::Failure(step + std::wstring(code));
}

template <typename Interface>
void** Out(ComPtr<Interface>& pointer)
{
    return reinterpret_cast<void**>(pointer.Out());
}
}

// The desktop's folder view leads to the shell's automation object, whose
// ShellExecute runs inside the shell's process.
TOutcome StartThroughDesktopShell(const std::wstring& program, const std::wstring& folder)
{
    // Declared before the interface pointers and variants, and so destroyed after them on every
    // return.
    ComScope com;
    ComPtr<IShellWindows> windows;
    // The running shell's list only: the in-process class (Wine has one) serves no desktop.
    HRESULT result = CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows, Out(windows));
    if (FAILED(result)) return StepFailed(L"CoCreateInstance ShellWindows", result);

    TVariant desktop(CSIDL_DESKTOP);
    // Stays VT_EMPTY, as no root folder is given for the search.
    TVariant noRoot;
    long desktopWindow = 0;
    ComPtr<IDispatch> desktopBrowser;
    // SWFO_NEEDDISPATCH asks for the window's IDispatch as well, which the next steps start from.
    result = windows->FindWindowSW(desktop.Get(), noRoot.Get(), SWC_DESKTOP, &desktopWindow, SWFO_NEEDDISPATCH,
                                   desktopBrowser.Out());
    // S_FALSE: the shell runs, but no desktop window is registered with it.
    if (result != S_OK || !desktopBrowser.Get()) return StepFailed(L"IShellWindows::FindWindowSW", result);

    ComPtr<IServiceProvider> services;
    result = desktopBrowser->QueryInterface(IID_IServiceProvider, Out(services));
    if (FAILED(result)) return StepFailed(L"IServiceProvider", result);
    ComPtr<IShellBrowser> browser;
    result = services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, Out(browser));
    if (FAILED(result)) return StepFailed(L"IServiceProvider::QueryService", result);
    ComPtr<IShellView> view;
    result = browser->QueryActiveShellView(view.Out());
    if (FAILED(result)) return StepFailed(L"IShellBrowser::QueryActiveShellView", result);
    ComPtr<IDispatch> background;
    // SVGIO_BACKGROUND asks for the object of the view itself rather than of items in it; for the
    // desktop this is the one that leads to the application object.
    result = view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, Out(background));
    if (FAILED(result)) return StepFailed(L"IShellView::GetItemObject", result);
    ComPtr<IShellFolderViewDual> folderView;
    result = background->QueryInterface(IID_IShellFolderViewDual, Out(folderView));
    if (FAILED(result)) return StepFailed(L"IShellFolderViewDual", result);
    ComPtr<IDispatch> application;
    result = folderView->get_Application(application.Out());
    if (FAILED(result)) return StepFailed(L"IShellFolderViewDual::get_Application", result);
    ComPtr<IShellDispatch2> shell;
    result = application->QueryInterface(IID_IShellDispatch2, Out(shell));
    if (FAILED(result)) return StepFailed(L"IShellDispatch2", result);

    // The shell quotes the path it is given when it forms the command line.
    TVariant file(program);
    TVariant noArguments(std::wstring{});
    TVariant openIn(folder);
    TVariant operation(std::wstring(L"open"));
    TVariant show(SW_SHOWNORMAL);
    // The path goes as a bare BSTR, the others as VARIANTs by value. These are shallow copies, so
    // the variants here still own their strings and free them on return. Success means only that
    // the call reported no failure: nothing here waits for the program or learns how it ends.
    result = shell->ShellExecute(V_BSTR(file.Get()), *noArguments.Get(), *openIn.Get(), *operation.Get(), *show.Get());
    if (FAILED(result)) return StepFailed(L"IShellDispatch2::ShellExecute", result);
    return TOutcome::Success();
}
