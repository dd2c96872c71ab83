#include "ui/Label.h"

#include "ui/TextMeasure.h"
#include "ui/WindowPlacement.h"

#include <algorithm>

TLabel::TLabel(TWinControl* parent, std::wstring name) : TControl(parent, std::move(name))
{
    // SS_NOPREFIX: an ampersand in a message is text, not an accelerator.
    CreateChildWindow(L"STATIC", SS_LEFT | SS_NOPREFIX | SS_NOTIFY);
}

void TLabel::SetCaption(const std::wstring& caption)
{
    TControl::SetCaption(caption);
    PlaceText();
    if (focusControl_) focusControl_->SetAccessibleName(caption);
}

void TLabel::SetWordWrap(bool wordWrap)
{
    wordWrap_ = wordWrap;
    LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE) & ~(SS_LEFT | SS_LEFTNOWORDWRAP);
    SetWindowLongPtrW(Handle(), GWL_STYLE, style | (wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP));
    PlaceText();
}

void TLabel::SetRightAligned()
{
    wordWrap_ = true;
    LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE) & ~SS_TYPEMASK;
    SetWindowLongPtrW(Handle(), GWL_STYLE, style | SS_RIGHT);
    PlaceText();
}

void TLabel::SetLayout(TTextLayout layout)
{
    layout_ = layout;
    PlaceText();
}

void TLabel::PlaceAt(const RECT& deviceRect)
{
    frame_ = deviceRect;
    PlaceText();
}

// The static control draws from its top edge, so a centred layout moves the
// control itself to the middle of the frame.
void TLabel::PlaceText()
{
    RECT r = frame_;
    if (layout_ == TTextLayout::Center && !Caption().empty()) {
        TextMeasure measure(FontHandle());
        int textHeight = wordWrap_ ? int(measure.Wrapped(Caption(), r.right - r.left).bottom) : measure.LineHeight();
        int frameHeight = r.bottom - r.top;
        if (textHeight < frameHeight) {
            r.top += (frameHeight - textHeight) / 2;
            r.bottom = r.top + textHeight;
        }
    }
    r.right = std::max(r.left, r.right);
    r.bottom = std::max(r.top, r.bottom);
    MoveChildWindow(Handle(), r);
    // A static control repaints only what a resize uncovers; right-aligned or
    // wrapped text moves inside it, so all of it is drawn again. One that is
    // not on the screen is drawn whole when it comes.
    if (IsWindowVisible(Handle())) InvalidateRect(Handle(), nullptr, TRUE);
}

void TLabel::Repaint()
{
    if (Parent())
        RedrawWindow(Parent()->Handle(), &frame_, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void TLabel::SetFocusControl(TControl& control)
{
    focusControl_ = &control;
    control.SetAccessibleName(Caption());
    HWND above = GetWindow(control.Handle(), GW_HWNDPREV);
    if (above == Handle()) return;
    SetWindowPos(Handle(), above ? above : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TLabel::HandleCommand(WORD code)
{
    if (code == STN_CLICKED && OnClick) OnClick();
}
