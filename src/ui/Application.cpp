/*
 * Runs the message loop of the program and reports errors that reach it. Run and the nested
 * ProcessMessages both pass messages to DispatchOne, which offers them to the form before normal
 * dispatch. They share the terminated_ flag, through which a quit seen by the inner loop also ends
 * the outer one.
 */
#include "ui/Application.h"

#include "base/TextConvert.h"
#include "ui/Form.h"

#include <commctrl.h>

TApplication& Application()
{
    static TApplication application;
    return application;
}

void TApplication::Initialize()
{
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
}

void TApplication::Run()
{
    if (mainForm_) mainForm_->Show();
    while (!terminated_) {
        MSG message;
        BOOL got = GetMessageW(&message, nullptr, 0, 0);
        // Zero means WM_QUIT and -1 an error; both end the loop.
        if (got <= 0) {
            terminated_ = true;
            break;
        }
        DispatchOne(message);
    }
}

void TApplication::ProcessMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // PeekMessageW has removed the WM_QUIT from the queue, so Run would not see it; the
            // flag tells it.
            terminated_ = true;
            break;
        }
        DispatchOne(message);
    }
}

void TApplication::DispatchOne(MSG& message)
{
    // Messages go to the focused child control, so the form is found through the top-level window.
    HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (auto form = dynamic_cast<TForm*>(TControl::FromHandle(root))) {
        // A form's key handlers run here rather than in a window procedure; what they throw
        // is an error of the message loop all the same.
        try {
            // The order sets priority: the form's own keys, then the focused button, then
            // navigation, and the system's dialog keys last. The first to take the message ends
            // its handling.
            if (form->PreviewKey(message)) return;
            if (form->PressFocusedButton(message)) return;
            if (form->NavigateByKey(message)) return;
        } catch (...) {
            HandleException(std::current_exception());
            return;
        }
        if (IsDialogMessageW(root, &message)) return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void TApplication::Terminate()
{
    terminated_ = true;
    // Wakes a GetMessageW that is waiting, which the flag alone would not do.
    PostQuitMessage(0);
}

void TApplication::HandleException(const std::exception_ptr& error)
{
    // Called from window procedures: nothing may leave here, not even a failing handler.
    std::exception_ptr unhandled = error;
    if (exceptionHandler_) {
        try {
            exceptionHandler_(error);
            return;
        } catch (...) {
            // The handler's own failure replaces the first error in the message box.
            unhandled = std::current_exception();
        }
    }
    MessageBoxW(nullptr, ExceptionMessage(unhandled).c_str(), L"NorvikInstall", MB_OK | MB_ICONERROR);
}

void TApplication::SetIcon(HICON icon) { icon_ = icon; }
