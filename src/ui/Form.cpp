/*
 * Runs top-level windows: their creation, placement, showing, modal loop and keyboard handling.
 * ShowModal disables the thread's other visible windows and dispatches messages through the
 * application until modalResult_ is nonzero, which SetModalResult or closing the form brings
 * about. PreviewKey, PressFocusedButton and NavigateByKey each look at a key message and return
 * true when they have used it up. Deactivation stores the focused control in lastFocus_, and
 * activation gives the focus back to it or to InitialFocus.
 */
#include "ui/Form.h"

#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Dpi.h"
#include "ui/Style.h"
#include "ui/TabOrder.h"

#include <algorithm>
#include <vector>

namespace {
// Carries the window to spare into the enumeration callback and the list of disabled windows back
// out.
struct DisableContext {
    HWND except;
    std::vector<HWND> disabled;
};

BOOL CALLBACK DisableOne(HWND window, LPARAM data)
{
    auto context = reinterpret_cast<DisableContext*>(data);
    // Windows that are already disabled are not recorded, so a nested modal form, when it ends,
    // does not enable what an outer one disabled.
    if (window != context->except && IsWindowVisible(window) && IsWindowEnabled(window)) {
        EnableWindow(window, FALSE);
        context->disabled.push_back(window);
    }
    return TRUE;
}

// The other enabled windows of this thread, disabled while a modal form runs.
std::vector<HWND> DisableThreadWindows(HWND except)
{
    DisableContext context{except, {}};
    EnumThreadWindows(GetCurrentThreadId(), DisableOne, reinterpret_cast<LPARAM>(&context));
    return context.disabled;
}

// The modifiers as they were when the key message was posted.
TShiftState ShiftNow()
{
    TShiftState shift = 0;
    if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
    return shift;
}
}

TForm::TForm(const std::wstring& className, TBorderStyle border) : TWinControl(nullptr, className)
{
    SetColor(ToColorRef(CurrentStyle().window));
    CreateKitWindow(className, StyleFor(border), 0, nullptr);
    ApplyWindowIcon();
}

TForm::~TForm()
{
    // Keeps the application from holding a pointer to a destroyed form.
    if (Application().MainForm() == this) Application().SetMainForm(nullptr);
    // The window goes first, and all its controls' windows with it, before the
    // fonts they were given: one by one, each control that went from a shown
    // window had the window redraw what it uncovered.
    if (IsWindow(Handle())) DestroyWindow(Handle());
    DestroyChildren();
}

DWORD TForm::StyleFor(TBorderStyle border) const
{
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    if (border == TBorderStyle::Dialog) style |= DS_MODALFRAME;
    return style;
}

void TForm::SetBorderStyle(TBorderStyle style)
{
    // WS_VISIBLE is carried over because StyleFor does not include it. Other bits are replaced,
    // WS_MINIMIZEBOX among them, so SetMinimizeBox has to come after this call.
    SetWindowLongPtrW(Handle(), GWL_STYLE, (GetWindowLongPtrW(Handle(), GWL_STYLE) & WS_VISIBLE) | StyleFor(style));
    LONG_PTR ex = GetWindowLongPtrW(Handle(), GWL_EXSTYLE);
    ex = style == TBorderStyle::Dialog ? (ex | WS_EX_DLGMODALFRAME) : (ex & ~WS_EX_DLGMODALFRAME);
    SetWindowLongPtrW(Handle(), GWL_EXSTYLE, ex);
    // Windows caches the frame, so new styles take effect only with SWP_FRAMECHANGED; the other
    // flags leave position, size and order alone.
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TForm::SetMinimizeBox(bool enabled)
{
    LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
    SetWindowLongPtrW(Handle(), GWL_STYLE, enabled ? (style | WS_MINIMIZEBOX) : (style & ~WS_MINIMIZEBOX));
}

void TForm::ApplyWindowIcon()
{
    if (HICON icon = Application().Icon()) {
        SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
}

void TForm::SetOuterSize(int width, int height)
{
    SetWindowPos(Handle(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE TForm::OuterSize() const
{
    RECT r;
    GetWindowRect(Handle(), &r);
    return {r.right - r.left, r.bottom - r.top};
}

void TForm::SetClientSize(int width, int height)
{
    UINT dpi = Dpi();
    // The frame is measured for the styles the window has now, so the border style should be set
    // before the client size.
    SIZE outer = OuterSizeForClient(Scale(width, dpi), Scale(height, dpi), DWORD(GetWindowLongPtrW(Handle(), GWL_STYLE)),
                                    DWORD(GetWindowLongPtrW(Handle(), GWL_EXSTYLE)), dpi);
    SetOuterSize(outer.cx, outer.cy);
}

void TForm::CenterOnScreen()
{
    SIZE size = OuterSize();
    int x = (GetSystemMetrics(SM_CXSCREEN) - size.cx) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - size.cy) / 2;
    SetWindowPos(Handle(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::CenterOnOwner(HWND owner)
{
    RECT ownerRect;
    if (!owner || !GetWindowRect(owner, &ownerRect)) return CenterOnScreen();
    MONITORINFO monitor{sizeof(monitor)};
    GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    const SIZE size = OuterSize();
    // The inner max keeps the clamp's bounds in order when the form is wider than the work area;
    // it then sits at the left edge. With an owner from 0 to 200, a form 600 wide and a work area
    // starting at 0, the centred position of -200 becomes 0.
    const int x = std::clamp<int>((ownerRect.left + ownerRect.right - size.cx) / 2, work.left,
                                  std::max<int>(work.left, work.right - size.cx));
    const int y = std::clamp<int>((ownerRect.top + ownerRect.bottom - size.cy) / 2, work.top,
                                  std::max<int>(work.top, work.bottom - size.cy));
    SetWindowPos(Handle(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::Show()
{
    LONG_PTR ex = GetWindowLongPtrW(Handle(), GWL_EXSTYLE);
    // The style is set before ShowWindow because the taskbar looks at it when the window appears.
    if (Application().MainForm() == this && Application().ShowMainFormOnTaskBar())
        SetWindowLongPtrW(Handle(), GWL_EXSTYLE, ex | WS_EX_APPWINDOW);
    // Read before ShowWindow, so that BecameVisible runs for a change from hidden to shown and not
    // for a repeated Show.
    const bool wasVisible = IsWindowVisible(Handle());
    OnShow();
    ShowWindow(Handle(), SW_SHOW);
    SetForegroundWindow(Handle());
    // After ShowWindow, so that a page's show handler that shows the form itself finds it visible.
    if (!wasVisible) BecameVisible();
    UpdateWindow(Handle());
}

void TForm::Hide() { ShowWindow(Handle(), SW_HIDE); }

int TForm::ShowModal()
{
    // The active window is taken before anything is disabled. As owner it stays beneath this form.
    HWND owner = GetActiveWindow();
    if (owner && owner != Handle()) SetWindowLongPtrW(Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    modal_ = true;
    // Clears the result of an earlier run, which would end the loop at once. It precedes Show, so
    // a result set in OnShow still counts.
    modalResult_ = 0;
    std::vector<HWND> disabled = DisableThreadWindows(Handle());
    Show();
    SetFocus(InitialFocus());
    while (modalResult_ == 0) {
        MSG message;
        // Zero means WM_QUIT and -1 a failure; both leave the loop with mrCancel.
        BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            // Someone asked the application to quit: leave, and let the outer loop see it too.
            PostQuitMessage(got == 0 ? int(message.wParam) : 0);
            modalResult_ = mrCancel;
            break;
        }
        Application().DispatchOne(message);
    }
    // Re-enabled before hiding, so that the activation returns to the owner.
    for (HWND window : disabled)
        if (IsWindow(window)) EnableWindow(window, TRUE);
    Hide();
    modal_ = false;
    return modalResult_;
}

bool TForm::PreviewKey(const MSG& message)
{
    // WM_SYSKEYDOWN is included so that the handler also sees keys pressed with Alt.
    if (!keyPreview_ || !OnKeyDown || (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN))
        return false;
    WORD key = WORD(message.wParam);
    OnKeyDown(key, ShiftNow());
    return key == 0;
}

bool TForm::PressFocusedButton(const MSG& message)
{
    if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN) return false;
    HWND focus = GetFocus();
    // The cast gives null for any other kind of control, so Enter in a text field is not taken
    // here.
    auto button = dynamic_cast<TButton*>(TControl::FromHandle(focus));
    if (!button || !IsChild(Handle(), focus) || !IsWindowEnabled(focus)) return false;
    button->Click();
    return true;
}

bool TForm::NavigateByKey(const MSG& message)
{
    if (message.message != WM_KEYDOWN) return false;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    HWND focus = GetFocus();
    if (message.wParam == VK_TAB) {
        // Ctrl+Tab is left to the focused control.
        if (GetKeyState(VK_CONTROL) < 0) return false;
        HWND next = NextTabStop(*this, focus, shift);
        // Tab is used up even when there is nowhere to go, so that the control does not receive
        // it.
        if (!next) return true;
        // As in a dialog, a one-line field reached by Tab offers its whole text for overtyping.
        wchar_t className[16] = {};
        GetClassNameW(next, className, 16);
        if (lstrcmpiW(className, L"Edit") == 0 && !(GetWindowLongPtrW(next, GWL_STYLE) & ES_MULTILINE))
            SendMessageW(next, EM_SETSEL, 0, -1);
        SetFocus(next);
        return true;
    }
    const bool back = message.wParam == VK_UP || message.wParam == VK_LEFT;
    if (!back && message.wParam != VK_DOWN && message.wParam != VK_RIGHT) return false;
    // Without a radio button to go to, the arrow key keeps its usual meaning for the focused
    // control.
    HWND radio = NextRadioButton(focus, back);
    if (!radio) return false;
    if (radio == focus) return true;
    // The way a click chooses it, so that its handler runs as for the mouse.
    SendMessageW(radio, BM_CLICK, 0, 0);
    if (GetFocus() != radio) SetFocus(radio);
    return true;
}

// Sent, not posted, so CloseQuery has been asked by the time this returns.
void TForm::Close() { SendMessageW(Handle(), WM_CLOSE, 0, 0); }

LRESULT TForm::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        // The message does not reach the default handling, which would destroy the window. A modal
        // form only gets its result and ShowModal hides it; modal_ is tested before the main form,
        // so closing a main form shown modally ends its loop and not the application.
        if (!CloseQuery()) return 0;
        if (modal_)
            modalResult_ = mrCancel;
        else if (Application().MainForm() == this)
            Application().Terminate();
        else
            Hide();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(Handle(), focus)) lastFocus_ = focus;
        } else {
            // The remembered control may have been destroyed or hidden while the form was
            // inactive.
            HWND target = (lastFocus_ && IsWindow(lastFocus_) && IsWindowVisible(lastFocus_)) ? lastFocus_ : InitialFocus();
            SetFocus(target ? target : Handle());
        }
        return 0;
    case WM_DPICHANGED: {
        auto suggested = reinterpret_cast<const RECT*>(lParam);
        // The window takes the size Windows suggests for the new DPI before ApplyDpi runs.
        SetWindowPos(Handle(), nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        ApplyDpi();
        return 0;
    }
    }
    return TWinControl::WindowProc(message, wParam, lParam);
}
