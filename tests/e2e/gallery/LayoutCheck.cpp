#include "LayoutCheck.h"

#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Label.h"
#include "ui/PageControl.h"
#include "ui/RadioButton.h"
#include "ui/TextMeasure.h"
#include "wizard/FInstall.h"

#include <windows.h>

#include <algorithm>
#include <climits>

namespace {
// The check box's square and the space after it, and a push button's edges, in design pixels.
constexpr int kCheckGlyph = 13 + 4;
constexpr int kButtonEdges = 6;
constexpr int kDesignClientWidth = 764;

RECT ScreenRect(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

RECT ClientScreenRect(HWND window)
{
    RECT r{};
    GetClientRect(window, &r);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::wstring Describe(const RECT& r)
{
    return L"(" + std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L")-(" + std::to_wstring(r.right) + L"," +
           std::to_wstring(r.bottom) + L")";
}

// Room the caption needs inside its control, or nothing when the control shows no caption of the kit's.
// A title on one line (`oneLine`) must not wrap, though its label could hold two.
bool CaptionFits(const TControl& control, bool oneLine, std::wstring& need)
{
    const std::wstring& text = control.Caption();
    if (text.empty()) return true;
    RECT client{};
    GetClientRect(control.Handle(), &client);
    const int dpi = int(control.Dpi());
    const TextMeasure measure(control.FontHandle());
    int width = measure.Width(text);
    int height = measure.LineHeight();
    if (auto label = dynamic_cast<const TLabel*>(&control)) {
        if (label->WordWrap() && !oneLine) {
            const RECT wrapped = measure.Wrapped(text, client.right);
            width = wrapped.right;
            height = wrapped.bottom;
        }
    } else if (dynamic_cast<const TCheckBox*>(&control) || dynamic_cast<const TRadioButton*>(&control)) {
        width += MulDiv(kCheckGlyph, dpi, 96);
    } else if (dynamic_cast<const TButton*>(&control)) {
        width += MulDiv(kButtonEdges, dpi, 96);
    } else {
        return true;
    }
    need = std::to_wstring(width) + L"x" + std::to_wstring(height) + L" in " + std::to_wstring(client.right) + L"x" +
           std::to_wstring(client.bottom);
    return width <= client.right && height <= client.bottom;
}

struct TCheck {
    RECT window;       // the wizard's client area
    LONG lowest;       // the bottom a control may reach; none when the pages scroll
    bool oneLine;      // captions must not wrap
    std::vector<std::wstring>* faults;
};

void CheckControl(const TControl& control, const TCheck& check)
{
    const RECT r = ScreenRect(control.Handle());
    const std::wstring name = control.Name() + L" " + Describe(r);
    if (r.left < check.window.left || r.right > check.window.right || r.top < check.window.top ||
        r.bottom > check.window.bottom)
        check.faults->push_back(name + L" lies outside the window " + Describe(check.window));
    else if (r.bottom > check.lowest)
        check.faults->push_back(name + L" lies below the button bar at " + std::to_wstring(check.lowest));
    if (std::wstring need; !CaptionFits(control, check.oneLine, need))
        check.faults->push_back(name + L" cuts its caption \"" + control.Caption() + L"\": needs " + need);
}

void CheckInside(const TWinControl& container, const TCheck& check)
{
    for (auto& child : container.Children()) {
        if (!IsWindowVisible(child->Handle())) continue;
        CheckControl(*child, check);
        if (auto inner = dynamic_cast<const TWinControl*>(child.get())) CheckInside(*inner, check);
    }
}
}

bool PagesScroll(const TFInstall& wizard)
{
    HWND box = wizard.Controls().Get<TControl>(L"sbInstall").Handle();
    return (GetWindowLongPtrW(box, GWL_STYLE) & WS_VSCROLL) != 0;
}

std::vector<std::wstring> LayoutFaults(const TFInstall& wizard)
{
    std::vector<std::wstring> faults;
    MONITORINFO monitor{sizeof monitor};
    GetMonitorInfoW(MonitorFromWindow(wizard.Handle(), MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT outer = ScreenRect(wizard.Handle());
    const RECT& work = monitor.rcWork;
    if (outer.left < work.left || outer.top < work.top || outer.right > work.right || outer.bottom > work.bottom)
        faults.push_back(L"the window " + Describe(outer) + L" lies outside the work area " + Describe(work));

    const TControlSet& controls = wizard.Controls();
    const RECT window = ClientScreenRect(wizard.Handle());
    const RECT bar = ScreenRect(controls.Get<TControl>(L"pnlOvladani").Handle());
    const RECT box = ClientScreenRect(controls.Get<TControl>(L"sbInstall").Handle());
    const bool scrolls = PagesScroll(wizard);
    // What does not fit a page that scrolls is reached by scrolling, within the page stack.
    const RECT pages = ScreenRect(controls.Get<TControl>(L"pgcInstall").Handle());
    const TCheck pageCheck{{window.left, window.top, window.right, scrolls ? pages.bottom : window.bottom},
                           scrolls ? LONG_MAX : std::min(bar.top, box.bottom), false, &faults};
    CheckInside(*controls.Get<TPageControl>(L"pgcInstall").ActivePage(), pageCheck);
    // A title may take two lines only in a window cut narrower than its design.
    const bool designWidth = window.right - window.left >= MulDiv(kDesignClientWidth, int(wizard.Dpi()), 96);
    CheckInside(*controls.Get<TPageControl>(L"pgcLogo").ActivePage(), {window, window.bottom, designWidth, &faults});
    CheckInside(controls.Get<TWinControl>(L"pnlOvladani"), {window, window.bottom, false, &faults});
    return faults;
}
