/*
 * Builds a message window from aligned panels holding two labels and three buttons. The
 * constructor creates every control but leaves several hidden; which of them are visible later
 * decides where ArrangeButtons puts the buttons and which window InitialFocus names.
 * ArrangeButtons has to run after a change of button visibility or window width, since nothing
 * here calls it.
 */
#include "ui/FMessage.h"

#include "ui/Dpi.h"
#include "ui/LayoutBatch.h"
#include "ui/MessageBoxLayout.h"
#include "ui/Style.h"

using namespace MessageBoxDesign;

namespace {
// The left edge is only a placeholder: all three buttons share 0 until ArrangeButtons spreads them
// out.
TButton* AddBoxButton(TPanel* bar, const wchar_t* name)
{
    TButton* button = bar->Add<TButton>(name);
    button->SetBounds(0, ButtonTop, ButtonWidth, ButtonHeight);
    return button;
}
}

TFMessage::TFMessage() : TForm(L"TFMessage", TBorderStyle::Dialog)
{
    SetColor(ToColorRef(CurrentStyle().dialog));
    SetFont(TFont(L"Segoe UI", FontHeight));
    SetCaption(L" ");
    SetClientSize(561, 247);

    {
        // Laid out once, when all the controls are there.
        TLayoutBatch batch(*this);
        FrameBottom = Add<TPanel>(L"FrameBottom");
        FrameBottom->SetBounds(0, 0, 0, FrameStrip);
        FrameBottom->SetAlign(TAlign::Bottom);
        Panel1 = Add<TPanel>(L"Panel1");
        Panel1->SetBounds(0, 0, 0, ButtonBarHeight);
        Panel1->SetAlign(TAlign::Bottom);
        FrameLeft = Add<TPanel>(L"FrameLeft");
        FrameLeft->SetBounds(0, 0, FrameStrip, 0);
        FrameLeft->SetAlign(TAlign::Left);
        FrameRight = Add<TPanel>(L"FrameRight");
        FrameRight->SetBounds(0, 0, FrameStrip, 0);
        FrameRight->SetAlign(TAlign::Right);
        pnlObr = Add<TPanel>(L"pnlObr");
        pnlObr->SetBounds(0, 0, 80, 0);
        pnlObr->SetAlign(TAlign::Left);
        pnlObr->SetVisible(false);
        Panel2 = Add<TPanel>(L"Panel2");
        Panel2->SetAlign(TAlign::Client);

        // The labels are children of Panel2, so their alignment divides the text area and not the
        // whole form.
        lblNadpis = Panel2->Add<TLabel>(L"lblNadpis");
        lblNadpis->SetFont(TFont(L"Segoe UI", FontHeight, true));
        lblNadpis->SetWordWrap(true);
        lblNadpis->SetLayout(TTextLayout::Center);
        lblNadpis->SetBounds(0, 0, 0, HeadingHeight);
        lblNadpis->SetMargins(LabelMarginSide, LabelMarginTop, LabelMarginSide, LabelMarginBottom);
        lblNadpis->SetAlign(TAlign::Top);
        lblNadpis->SetVisible(false);

        lbZprava = Panel2->Add<TLabel>(L"lbZprava");
        lbZprava->SetWordWrap(true);
        lbZprava->SetLayout(TTextLayout::Center);
        lbZprava->SetMargins(LabelMarginSide, LabelMarginTop, LabelMarginSide, LabelMarginBottom);
        lbZprava->SetAlign(TAlign::Client);
        lbZprava->SetVisible(false);

        OKBtn = AddBoxButton(Panel1, L"OKBtn");
        OKBtn->SetCaption(L"&OK");
        OKBtn->SetModalResult(mrOk);
        CancelBtn = AddBoxButton(Panel1, L"CancelBtn");
        CancelBtn->SetModalResult(mrCancel);
        CancelBtn->SetVisible(false);
        btnAll = AddBoxButton(Panel1, L"btnAll");
        // Neither a caption nor a modal result is set here, so code that shows this button has to
        // supply them.
        btnAll->SetVisible(false);
    }
}

void TFMessage::ArrangeButtons()
{
    RECT bar;
    GetClientRect(Panel1->Handle(), &bar);
    // GetClientRect answers in device pixels while the layout works in design pixels: a bar 900
    // wide at 144 DPI counts as 600.
    const int barWidth = Unscale(bar.right, Dpi());
    ButtonLefts lefts = LayoutMessageButtons(barWidth, ButtonWidth, CancelBtn->Visible(), btnAll->Visible());
    OKBtn->SetBounds(lefts.ok, ButtonTop, ButtonWidth, ButtonHeight);
    CancelBtn->SetBounds(lefts.cancel, ButtonTop, ButtonWidth, ButtonHeight);
    btnAll->SetBounds(lefts.all, ButtonTop, ButtonWidth, ButtonHeight);
}

HWND TFMessage::InitialFocus()
{
    // With the bar hidden no button can take the focus, so the form does. Otherwise a visible
    // Cancel wins over OK, which makes Enter in a freshly opened box choose Cancel.
    if (!Panel1->Visible()) return Handle();
    return CancelBtn->Visible() ? CancelBtn->Handle() : OKBtn->Handle();
}
