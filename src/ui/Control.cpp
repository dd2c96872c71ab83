/*
 * Ties each control object to one Win32 window and lays out the containers. Attaching a window
 * enters it in a shared map, where the containers' window procedure finds its object, then paints,
 * sizes and passes notifications on to the child controls. Changes of geometry and visibility are
 * stored first and then make the parent realign, which scales the design values to its DPI and
 * places the aligned children. Layout holds postpone that until no container up the chain holds
 * any more. The map and the other statics are unsynchronised, so controls belong to one UI thread.
 */
#include "ui/Control.h"

#include "base/Win32Error.h"
#include "ui/AccessibleName.h"
#include "ui/Application.h"
#include "ui/ControlName.h"
#include "ui/Dpi.h"
#include "ui/Form.h"
#include "ui/WindowPlacement.h"

#include <set>
#include <unordered_map>

namespace {
// The control of each of our windows, asked for with nearly every message: a
// window property would cost a request to Wine's server each time.
std::unordered_map<HWND, TControl*>& ControlsByWindow()
{
    static std::unordered_map<HWND, TControl*> controls;
    return controls;
}

// What a form shows when nobody chose a font.
const TFont& DefaultFont()
{
    static const TFont font(L"Segoe UI", 13);
    return font;
}

// The edit inside an editable combo box asks for its colours in the combo's name.
TControl* ColoredControl(HWND window)
{
    if (TControl* control = TControl::FromHandle(window)) return control;
    TControl* parent = TControl::FromHandle(GetParent(window));
    // An unknown window directly inside a container yields null and gets the system's colours;
    // only one inside a plain control, such as the combo's edit, borrows that control.
    return dynamic_cast<TWinControl*>(parent) ? nullptr : parent;
}

RECT ScaledRect(const TRect& r, UINT dpi)
{
    return {Scale(r.left, dpi), Scale(r.top, dpi), Scale(r.right, dpi), Scale(r.bottom, dpi)};
}
}

LRESULT CALLBACK TWinControl::KitWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto self = static_cast<TWinControl*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->AttachWindow(window);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // Windows without a map entry get default handling. That includes a window being destroyed by
    // its control, since ~TControl erases the entry first.
    auto self = dynamic_cast<TWinControl*>(TControl::FromHandle(window));
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    // No exception may cross into the system's code that called us.
    try {
        return self->WindowProc(message, wParam, lParam);
    } catch (...) {
        Application().HandleException(std::current_exception());
        return 0;
    }
}

void TWinControl::RegisterKitClass(const std::wstring& className)
{
    static std::set<std::wstring> registered;
    if (registered.count(className)) return;
    WNDCLASSEXW wc{sizeof(wc)};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = KitWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = Application().Icon();
    wc.lpszClassName = className.c_str();
    if (!RegisterClassExW(&wc)) ThrowLastError(L"RegisterClassEx " + className);
    // Noted only after success, so a class that failed to register is tried again next time.
    registered.insert(className);
}

TControl::TControl(TWinControl* parent, std::wstring name) : parent_(parent), name_(std::move(name)) {}

TControl::~TControl()
{
    // The entry is erased only if it is still this object's, because the system may reuse a handle
    // value for a newer window. It goes before DestroyWindow so that messages sent meanwhile
    // cannot reach a half-destroyed object.
    if (const auto found = ControlsByWindow().find(handle_); found != ControlsByWindow().end() && found->second == this)
        ControlsByWindow().erase(found);
    // A window that went with its parent's has nothing left to remove.
    if (handle_ && IsWindow(handle_)) {
        RemovePropW(handle_, kControlNameProperty);
        DestroyWindow(handle_);
    }
    if (nameAtom_) GlobalDeleteAtom(nameAtom_);
}

TControl* TControl::FromHandle(HWND window)
{
    const auto found = ControlsByWindow().find(window);
    return found != ControlsByWindow().end() ? found->second : nullptr;
}

TForm* TControl::OwnerForm() const
{
    const TControl* control = this;
    while (control->parent_) control = control->parent_;
    // Null when the topmost control is not a form; FontHandle then returns null as well.
    return dynamic_cast<TForm*>(const_cast<TControl*>(control));
}

UINT TControl::Dpi() const { return DpiOfWindow(handle_); }

void TControl::AttachWindow(HWND window)
{
    // The handle must be set before the font is asked for, since FontHandle takes the DPI from
    // this window.
    handle_ = window;
    ControlsByWindow()[window] = this;
    nameAtom_ = GlobalAddAtomW(name_.c_str());
    SetPropW(window, kControlNameProperty, reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(nameAtom_)));
    SendMessageW(window, WM_SETFONT, WPARAM(FontHandle()), FALSE);
}

void TControl::CreateChildWindow(const wchar_t* windowClass, DWORD style, DWORD exStyle)
{
    static int nextId = 100;
    // The window starts empty and hidden, and is shown only once it is attached and has its font.
    // The ids merely differ from one another: notifications are routed by window handle.
    HWND window = CreateWindowExW(exStyle, windowClass, caption_.c_str(), style | WS_CHILD | WS_CLIPSIBLINGS,
                                  0, 0, 0, 0, parent_->Handle(), reinterpret_cast<HMENU>(INT_PTR(nextId++)),
                                  GetModuleHandleW(nullptr), nullptr);
    if (!window) ThrowLastError(L"CreateWindowEx " + std::wstring(windowClass));
    AttachWindow(window);
    if (visible_) ShowWindow(window, SW_SHOWNA);
}

void TControl::RequestParentRealign()
{
    if (parent_) parent_->Realign();
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    bounds_ = {left, top, left + width, top + height};
    // Only an unaligned control moves at once; an aligned one is placed by the parent's
    // realignment below. SetBounds(10, 20, 100, 30) stores the edges 10, 20, 110, 50.
    if (align_ == TAlign::None && handle_) PlaceAt(ScaledRect(bounds_, Dpi()));
    RequestParentRealign();
}

void TControl::SetAlign(TAlign align)
{
    align_ = align;
    RequestParentRealign();
}

void TControl::SetMargins(int left, int top, int right, int bottom)
{
    margins_ = {left, top, right, bottom};
    RequestParentRealign();
}

void TControl::SetVisible(bool visible)
{
    visible_ = visible;
    // A control without a parent only records the flag here; its window is not shown or hidden.
    if (handle_ && parent_) ShowWindow(handle_, visible ? SW_SHOWNA : SW_HIDE);
    RequestParentRealign();
}

void TControl::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    if (handle_) EnableWindow(handle_, enabled);
}

void TControl::SetCaption(const std::wstring& caption)
{
    caption_ = caption;
    if (handle_) SetWindowTextW(handle_, caption_.c_str());
}

void TControl::SetAccessibleName(const std::wstring& name)
{
    accessibleName_ = name;
    if (handle_) ::SetAccessibleName(handle_, &accessibleName_);
}

const TFont& TControl::Font() const
{
    if (font_) return *font_;
    return parent_ ? parent_->Font() : DefaultFont();
}

void TControl::SetFont(const TFont& font)
{
    font_ = font;
    FontChanged();
}

HFONT TControl::FontHandle() const
{
    TForm* form = OwnerForm();
    return form ? form->Fonts().Handle(Font(), Dpi()) : nullptr;
}

void TControl::FontChanged()
{
    if (handle_) SendMessageW(handle_, WM_SETFONT, WPARAM(FontHandle()), TRUE);
}

void TControl::PlaceAt(const RECT& r)
{
    MoveChildWindow(handle_, r);
}

void TControl::ApplyDpi()
{
    SendMessageW(handle_, WM_SETFONT, WPARAM(FontHandle()), FALSE);
    // Aligned controls are left out because their container realigns after its children have taken
    // the new DPI.
    if (align_ == TAlign::None) PlaceAt(ScaledRect(bounds_, Dpi()));
}

HBRUSH TControl::ControlColor(HDC dc)
{
    SetTextColor(dc, Font().Color());
    // Text is drawn without a background of its own, so the parent's brush shows through. That
    // brush stays the parent's property and must not be deleted by the receiver.
    SetBkMode(dc, TRANSPARENT);
    return parent_ ? parent_->BackgroundBrush() : nullptr;
}

TWinControl::TWinControl(TWinControl* parent, std::wstring name) : TControl(parent, std::move(name))
{
    brush_ = CreateSolidBrush(color_);
}

TWinControl::~TWinControl()
{
    // The children go first, while this window, its brush and the container part of this object
    // still exist for their destructors.
    children_.clear();
    DeleteObject(brush_);
}

void TWinControl::CreateKitWindow(const std::wstring& className, DWORD style, DWORD exStyle, HWND parentOrOwner)
{
    RegisterKitClass(className);
    // The window binds itself to this object in WM_NCCREATE, before any other message.
    if (!CreateWindowExW(exStyle | WS_EX_CONTROLPARENT, className.c_str(), Caption().c_str(), style, 0, 0, 0, 0,
                         parentOrOwner, nullptr, GetModuleHandleW(nullptr), this))
        ThrowLastError(L"CreateWindowEx " + className);
}

void TWinControl::SetColor(COLORREF color)
{
    color_ = color;
    DeleteObject(brush_);
    brush_ = CreateSolidBrush(color_);
    if (Handle()) InvalidateRect(Handle(), nullptr, TRUE);
}

bool TWinControl::LayoutHeld() const
{
    // A hold on any ancestor counts, so a whole subtree waits when only its root is held.
    for (const TWinControl* control = this; control; control = control->Parent())
        if (control->layoutHolds_ > 0) return true;
    return false;
}

void TWinControl::HoldLayout() { ++layoutHolds_; }

void TWinControl::ReleaseLayout()
{
    // Holds nest: with two of them, the first release leaves the count at 1 and does nothing. If
    // an ancestor still holds, the due flags stay set and that ancestor's release finds them on
    // its way down.
    if (--layoutHolds_ == 0 && !LayoutHeld()) RealignWhatIsDue();
}

// Parents first: placing a parent's aligned children lays them out on the way.
void TWinControl::RealignWhatIsDue()
{
    // Realign clears the flag, so a container already laid out through its parent is not done
    // again here.
    if (layoutDue_) Realign();
    for (auto& child : children_)
        if (auto container = dynamic_cast<TWinControl*>(child.get())) container->RealignWhatIsDue();
}

void TWinControl::Realign()
{
    if (!Handle()) return;
    if (LayoutHeld()) {
        layoutDue_ = true;
        return;
    }
    // Cleared before the children are placed, so that a request arriving during the placing is not
    // lost.
    layoutDue_ = false;
    const UINT dpi = Dpi();
    const RECT area = LayoutArea();
    std::vector<AlignItem> items;
    for (auto& child : children_) {
        // The stored bounds stay in design pixels and are scaled afresh each time, so rounding
        // does not build up over repeated DPI changes.
        RECT scaled = ScaledRect(child->Bounds(), dpi);
        const TMargins& m = child->Margins();
        items.push_back({child->Align(), child->Visible(), {scaled.left, scaled.top, scaled.right, scaled.bottom},
                         {Scale(m.left, dpi), Scale(m.top, dpi), Scale(m.right, dpi), Scale(m.bottom, dpi)}});
    }
    std::vector<TRect> placed = AlignControls({area.left, area.top, area.right, area.bottom}, items);
    // Results are matched to children by index, which is why hidden and unaligned children are put
    // into the list too, although they are not moved here.
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->Align() != TAlign::None && children_[i]->Visible() && children_[i]->Handle())
            children_[i]->PlaceAt({placed[i].left, placed[i].top, placed[i].right, placed[i].bottom});
}

RECT TWinControl::LayoutArea()
{
    RECT client;
    GetClientRect(Handle(), &client);
    return client;
}

void TWinControl::PlaceAt(const RECT& r)
{
    TControl::PlaceAt(r);
    // Windows sends no WM_SIZE when the size stays the same, so the layout is asked for
    // explicitly.
    Realign();
}

void TWinControl::FontChanged()
{
    TControl::FontChanged();
    // A child with its own font ends the descent: whatever inherits below it takes that font,
    // which has not changed.
    for (auto& child : children_)
        if (child->ParentFont()) child->FontChanged();
}

void TWinControl::BecameVisible()
{
    for (auto& child : children_)
        if (auto container = dynamic_cast<TWinControl*>(child.get()); container && container->Visible())
            container->BecameVisible();
}

void TWinControl::ApplyDpi()
{
    TControl::ApplyDpi();
    for (auto& child : children_) child->ApplyDpi();
    // Last, because the alignment needs this container already at its new size, with the
    // children's fonts renewed.
    Realign();
}

LRESULT TWinControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(Handle(), &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, brush_);
        // Non-zero tells the system that the background is already erased.
        return 1;
    }
    case WM_SIZE:
        Realign();
        return 0;
    case WM_COMMAND:
        // For a control's notification lParam is its window and the high word of wParam the code.
        // Menu commands have a zero lParam, which matches no control.
        if (TControl* control = FromHandle(reinterpret_cast<HWND>(lParam))) control->HandleCommand(HIWORD(wParam));
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        if (TControl* control = ColoredControl(reinterpret_cast<HWND>(lParam)))
            return reinterpret_cast<LRESULT>(control->ControlColor(reinterpret_cast<HDC>(wParam)));
        break;
    case WM_DRAWITEM: {
        auto item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (TControl* control = FromHandle(item->hwndItem)) {
            control->DrawItem(*item);
            return TRUE;
        }
        break;
    }
    case WM_SETCURSOR:
        if (TControl* control = FromHandle(reinterpret_cast<HWND>(wParam)))
            if (control->Cursor() && LOWORD(lParam) == HTCLIENT) {
                ::SetCursor(control->Cursor());
                return TRUE;
            }
        break;
    }
    return DefWindowProcW(Handle(), message, wParam, lParam);
}
