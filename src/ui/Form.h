#pragma once
#include "ui/Control.h"
#include "ui/FontTable.h"
#include "ui/ShiftState.h"

#include <functional>

enum class TBorderStyle { Dialog, Single };

// A top-level window. Its window class is the form's class name ("TFInstall",
// "TFMessage", …), which outside tools and a second installer look for.
class TForm : public TWinControl {
public:
    ~TForm() override;

    // Shows the form and runs its own message loop until ModalResult is set.
    int ShowModal();
    void Show();
    void Hide();
    // Asks the form to close, as its close box does.
    void Close();
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }

    // Outer size in device pixels.
    void SetOuterSize(int width, int height);
    SIZE OuterSize() const;
    // Client size in design pixels.
    void SetClientSize(int width, int height);
    void CenterOnScreen();
    // Centres the form over the owner's window, kept inside the work area of
    // the owner's monitor; on the screen when there is no owner.
    void CenterOnOwner(HWND owner);
    void SetBorderStyle(TBorderStyle style);
    void SetMinimizeBox(bool enabled);

    // The GDI fonts of the form's controls.
    TFontTable& Fonts() { return fonts_; }

    // With key preview on, OnKeyDown sees every key press of the form before
    // the focused control does; setting the key to 0 swallows it.
    void SetKeyPreview(bool preview) { keyPreview_ = preview; }
    std::function<void(WORD& key, TShiftState shift)> OnKeyDown;
    // Gives a form the first look at a key press; true when handled.
    virtual bool PreviewKey(const MSG& message);
    // Enter presses the focused button; true when it did.
    bool PressFocusedButton(const MSG& message);
    // Tab and Shift+Tab move the focus round the form's tab stops, taken here
    // before any control sees them: a multi-line edit wants every key and
    // would hand Tab to its parent, which is no dialog. The arrow keys choose
    // among the radio buttons beside the focused one. True when handled.
    bool NavigateByKey(const MSG& message);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    TForm(const std::wstring& className, TBorderStyle border);
    // False keeps the form open.
    virtual bool CloseQuery() { return true; }
    // What gets the keyboard focus when the form is activated.
    virtual HWND InitialFocus() { return Handle(); }
    virtual void OnShow() {}

private:
    DWORD StyleFor(TBorderStyle border) const;
    void ApplyWindowIcon();

    TFontTable fonts_;
    bool keyPreview_ = false;
    bool modal_ = false;
    int modalResult_ = 0;
    HWND lastFocus_ = nullptr;
};

// Modal results of the forms' buttons.
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
