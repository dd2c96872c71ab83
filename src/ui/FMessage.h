#pragma once
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/Panel.h"

// The installer's own message box and please-wait window.
class TFMessage : public TForm {
public:
    TFMessage();

    TPanel* FrameBottom;
    TPanel* Panel1;  // button bar
    TPanel* FrameLeft;
    TPanel* FrameRight;
    TPanel* pnlObr;  // icon column, never shown
    TPanel* Panel2;  // text area
    TLabel* lblNadpis;
    TLabel* lbZprava;
    TButton* OKBtn;
    TButton* CancelBtn;
    TButton* btnAll;

    // Centres the visible buttons in the bar for the window's current size.
    void ArrangeButtons();

protected:
    HWND InitialFocus() override;
};
