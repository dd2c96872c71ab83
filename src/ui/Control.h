#pragma once
#include "ui/Align.h"
#include "ui/Font.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TWinControl;
class TForm;

// A control of the form kit: one Win32 window with a name, bounds in design
// (96-DPI) pixels, a caption, a font, visibility and enabled state. A control
// without a font of its own shows its parent's, and so on up to the form.
class TControl {
public:
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    const std::wstring& Name() const { return name_; }
    HWND Handle() const { return handle_; }
    TWinControl* Parent() const { return parent_; }
    TForm* OwnerForm() const;
    UINT Dpi() const;

    // Bounds relative to the parent's client area, in design pixels.
    void SetBounds(int left, int top, int width, int height);
    const TRect& Bounds() const { return bounds_; }
    int Width() const { return bounds_.Width(); }
    int Height() const { return bounds_.Height(); }
    void SetAlign(TAlign align);
    TAlign Align() const { return align_; }
    void SetMargins(int left, int top, int right, int bottom);
    const TMargins& Margins() const { return margins_; }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    const std::wstring& Caption() const { return caption_; }
    virtual void SetCaption(const std::wstring& caption);
    const TFont& Font() const;
    // Gives the control a font of its own; the controls inside it that have none follow.
    void SetFont(const TFont& font);
    bool ParentFont() const { return !font_; }
    // The form's handle of the control's font at the control's DPI.
    HFONT FontHandle() const;

    // The window's place in device pixels, as the parent's alignment decided.
    virtual void PlaceAt(const RECT& deviceRect);
    // Re-applies fonts and positions after the window moved to another DPI.
    virtual void ApplyDpi();
    // Hands the window its current font.
    virtual void FontChanged();
    // A notification (WM_COMMAND) from this control's own window.
    virtual void HandleCommand(WORD /*code*/) {}
    // Colours of a standard control, asked by its parent (WM_CTLCOLOR…).
    virtual HBRUSH ControlColor(HDC dc);
    // Draws an owner-drawn control (WM_DRAWITEM from its parent).
    virtual void DrawItem(const DRAWITEMSTRUCT& /*item*/) {}
    // What a screen reader announces for the control instead of what the system would.
    void SetAccessibleName(const std::wstring& name);
    // The mouse pointer over the control; none leaves it to the window class.
    void SetCursor(HCURSOR cursor) { cursor_ = cursor; }
    HCURSOR Cursor() const { return cursor_; }

    static TControl* FromHandle(HWND window);

protected:
    TControl(TWinControl* parent, std::wstring name);
    // Creates this control's window as a child of the parent's window; throws Win32Error when it cannot.
    void CreateChildWindow(const wchar_t* windowClass, DWORD style, DWORD exStyle = 0);
    // Makes `window` this control's window: name property, object link, font, caption.
    void AttachWindow(HWND window);
    void RequestParentRealign();

private:
    TWinControl* parent_;
    std::wstring name_;
    HWND handle_ = nullptr;
    ATOM nameAtom_ = 0;
    TRect bounds_;
    TAlign align_ = TAlign::None;
    TMargins margins_;
    bool visible_ = true;
    bool enabled_ = true;
    std::wstring caption_;
    std::optional<TFont> font_;
    HCURSOR cursor_ = nullptr;
    std::wstring accessibleName_;
};

// A control that holds other controls and aligns them.
class TWinControl : public TControl {
public:
    template <typename T, typename... Args>
    T* Add(Args&&... args)
    {
        auto control = std::unique_ptr<T>(new T(this, std::forward<Args>(args)...));
        T* raw = control.get();
        children_.push_back(std::move(control));
        Realign();
        return raw;
    }
    const std::vector<std::unique_ptr<TControl>>& Children() const { return children_; }

    COLORREF Color() const { return color_; }
    void SetColor(COLORREF color);
    HBRUSH BackgroundBrush() const { return brush_; }

    // Lays out the aligned children in the current client area; while the
    // layout is held (TLayoutBatch), only notes that it is due.
    void Realign();
    void HoldLayout();
    // Ends a hold; the last one lays out once what became due inside.
    void ReleaseLayout();
    void PlaceAt(const RECT& deviceRect) override;
    void ApplyDpi() override;
    void FontChanged() override;
    // The control has just come onto the screen (its form showed, or its
    // page became the active one); passed on to the visible controls inside.
    virtual void BecameVisible();

    // The kit's windows all come here; see KitWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    TWinControl(TWinControl* parent, std::wstring name);
    ~TWinControl() override;
    // Registers (once) and creates a window of the kit's own class `className`;
    // throws Win32Error when either fails.
    void CreateKitWindow(const std::wstring& className, DWORD style, DWORD exStyle, HWND parentOrOwner);
    void DestroyChildren() { children_.clear(); }
    // The device rectangle the aligned children share: the client area,
    // unless the control shows more than fits (a scroll box).
    virtual RECT LayoutArea();

private:
    static LRESULT CALLBACK KitWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void RegisterKitClass(const std::wstring& className);
    bool LayoutHeld() const;
    void RealignWhatIsDue();

    std::vector<std::unique_ptr<TControl>> children_;
    COLORREF color_ = RGB(255, 255, 255);
    HBRUSH brush_ = nullptr;
    int layoutHolds_ = 0;
    bool layoutDue_ = false;
};
