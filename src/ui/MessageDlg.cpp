/*
 * Shows the message boxes, all through ShowMessageDlg: it builds a fresh TFMessage, fills in the
 * texts, adapts it to the kind, sizes it to the measured texts and shows it. Modal kinds block
 * until the box closes, and it is destroyed on return; a wait box is shown modeless and handed to
 * waitWindow, where UpdateWait and CloseWait find it. currentDialog only borrows the box that one
 * of the owners holds. Both globals are shared without a lock, so these functions must be called
 * from one thread.
 */
#include "ui/MessageDlg.h"

#include "base/text/Messages.h"
#include "log/InstallLog.h"
#include "ui/Application.h"
#include "ui/Dpi.h"
#include "ui/FMessage.h"
#include "ui/LayoutBatch.h"
#include "ui/MessageBoxLayout.h"
#include "ui/TextMeasure.h"

#include <memory>

namespace {
TFMessage* currentDialog = nullptr;
std::unique_ptr<TFMessage> waitWindow;

void ApplyKind(TFMessage& box, int kind, const std::wstring& caption)
{
    switch (kind) {
    case mkQuestion:
        box.SetCaption(Text(msgQuestion));
        box.OKBtn->SetCaption(Text(msgYes));
        box.CancelBtn->SetCaption(Text(msgNo));
        box.CancelBtn->SetVisible(true);
        // Appends to the caption already set, so the text must be in the label before ApplyKind
        // runs.
        box.lbZprava->SetCaption(box.lbZprava->Caption() + L" ? ");
        break;
    case mkError:
        box.SetCaption(Text(msgError));
        break;
    case mkInfo:
        box.SetCaption(Text(msgInformation));
        break;
    case mkWait:
        box.SetCaption(caption);
        box.Panel1->SetVisible(false);
        box.SetBorderStyle(TBorderStyle::Single);
        break;
    case mkErrorRetry:
        box.SetCaption(Text(msgError));
        box.OKBtn->SetCaption(Text(msgQuitButton));
        box.CancelBtn->SetCaption(Text(msgRetry));
        box.CancelBtn->SetVisible(true);
        break;
    }
}

TextExtent ExtentOf(const RECT& r) { return {int(r.right), int(r.bottom)}; }

void SizeToTexts(TFMessage& box, const std::wstring& text, const std::wstring& heading)
{
    using namespace MessageBoxDesign;
    const UINT dpi = box.Dpi();
    const TextMeasure textMeasure(box.lbZprava->FontHandle());
    const TextMeasure headingMeasure(box.lblNadpis->FontHandle());

    MessageBoxMeasures m;
    m.dpi = int(dpi);
    // The text area's designed width: the icon column it was laid out beside is never shown.
    m.textAreaWidth = Scale(TextAreaWidth, dpi);
    m.hasText = !text.empty();
    m.textLineHeight = textMeasure.LineHeight();
    m.hasHeading = !heading.empty();
    m.headingLineHeight = headingMeasure.LineHeight();
    m.headingWidthDefaultFont = TextMeasure(nullptr).Width(heading);
    m.screenWidth = GetSystemMetrics(SM_CXSCREEN);
    m.screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Both callbacks refer to locals of this function, so m must not outlive it.
    m.measureText = [&](int width) { return ExtentOf(textMeasure.Wrapped(text, width)); };
    m.measureHeading = [&](int width) { return ExtentOf(headingMeasure.Wrapped(heading, width)); };

    MessageBoxSize size = ComputeMessageBoxSize(m);
    box.SetOuterSize(size.width, size.height);

    if (m.hasHeading) {
        // A heading that wraps to more lines than the designed height holds gets the room it needs.
        RECT frame = box.lblNadpis->Frame();
        // Measured again because SetOuterSize may have given the label another width than the one
        // the box was computed with.
        int needed = headingMeasure.Wrapped(heading, frame.right - frame.left).bottom;
        // The measure is in device pixels and HeadingHeight in design pixels, so the measure is
        // unscaled before the two are compared.
        box.lblNadpis->SetBounds(0, 0, 0, std::max(HeadingHeight, Unscale(needed, dpi)));
    }
    box.ArrangeButtons();
    box.CenterOnScreen();
}

// Ends one call on every path: a modal box is destroyed, a wait window is kept.
class DialogScope {
public:
    DialogScope(std::unique_ptr<TFMessage> box, int kind) : box_(std::move(box)), kind_(kind)
    {
        currentDialog = box_.get();
    }
    ~DialogScope()
    {
        if (kind_ == mkWait) {
            // currentDialog stays valid here: the box changes its owner, not its address.
            waitWindow = std::move(box_);
        } else {
            box_.reset();
            currentDialog = nullptr;
        }
        // Comes after the box is destroyed or handed over, so messages that this leaves waiting
        // are served before the caller goes on.
        Application().ProcessMessages();
    }
    TFMessage& Box() { return *box_; }

private:
    std::unique_ptr<TFMessage> box_;
    int kind_;
};
}

bool ShowMessageDlg(const std::wstring& text, const std::wstring& heading, const std::wstring& caption, int kind)
{
    // Stays true for a wait box, which returns without an answer.
    bool result = true;
    DialogScope scope(std::make_unique<TFMessage>(), kind);
    TFMessage& box = scope.Box();
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));

    {
        // The inner block ends the batch, so the controls are laid out before SizeToTexts measures
        // and reads frames.
        TLayoutBatch batch(box);
        box.lbZprava->SetCaption(text);
        box.lbZprava->SetVisible(!text.empty());
        box.lblNadpis->SetCaption(heading);
        box.lblNadpis->SetVisible(!heading.empty());
        ApplyKind(box, kind, caption);
    }
    SizeToTexts(box, text, heading);

    if (kind == mkWait) {
        box.Show();
        // No modal loop runs for this window and the caller may go on working without serving
        // messages, so it is painted whole now.
        RedrawWindow(box.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    } else {
        result = box.ShowModal() == mrOk;
    }
    return result;
}

bool ShowQuestion(const std::wstring& text, const std::wstring& heading)
{
    return ShowMessageDlg(text, heading, L"", mkQuestion);
}

bool ShowErrorRetry(const std::wstring& text, const std::wstring& heading)
{
    return ShowMessageDlg(text, heading, L"", mkErrorRetry);
}

void ShowError(const std::wstring& text, const std::wstring& heading)
{
    // Logged before the box opens, since ShowMessageDlg returns only after the user has closed it.
    LogAddError(text);
    ShowMessageDlg(text, heading, L"", mkError);
}

void ShowInfo(const std::wstring& text, const std::wstring& heading)
{
    LogAdd(text);
    ShowMessageDlg(text, heading, L"", mkInfo);
}

void ShowWait(const std::wstring& text, const std::wstring& heading, const std::wstring& caption)
{
    // The old window goes first; otherwise it would stay until DialogScope replaces it, after the
    // new one is already shown.
    CloseWait();
    ShowMessageDlg(text, heading, caption, mkWait);
}

// Changes only the texts: the window keeps the size measured when it was opened, and without an
// open one nothing happens.
void UpdateWait(const std::wstring& text, const std::wstring& heading)
{
    if (!waitWindow) return;
    waitWindow->lblNadpis->SetCaption(heading);
    waitWindow->lbZprava->SetCaption(text);
    waitWindow->lbZprava->Repaint();
}

void CloseWait()
{
    if (!waitWindow) return;
    // During a modal box currentDialog points to that box instead, and must then be left alone.
    if (currentDialog == waitWindow.get()) currentDialog = nullptr;
    waitWindow.reset();
}

TFMessage* CurrentDialog() { return currentDialog; }
TFMessage* WaitWindow() { return waitWindow.get(); }
