#include "ui/FInputBox.h"

#include "base/text/Messages.h"
#include "ui/LayoutBatch.h"

TFInputBox::TFInputBox() : TForm(L"TFInputBox", TBorderStyle::Dialog)
{
    SetFont(TFont(L"Segoe UI", 13));
    SetClientSize(360, 110);
    {
        TLayoutBatch batch(*this);
        lblPrompt = Add<TLabel>(L"lblPrompt");
        lblPrompt->SetBounds(10, 10, 340, 18);
        edValue = Add<TEdit>(L"edValue");
        edValue->SetBounds(10, 32, 340, 24);
        btnOK = Add<TButton>(L"btnOK");
        btnOK->SetCaption(Text(msgOk));
        btnOK->SetModalResult(mrOk);
        btnOK->SetBounds(170, 72, 85, 28);
        btnCancel = Add<TButton>(L"btnCancel");
        btnCancel->SetCaption(Text(msgCancel));
        btnCancel->SetModalResult(mrCancel);
        btnCancel->SetBounds(265, 72, 85, 28);
    }
    lblPrompt->SetFocusControl(*edValue);
    // Enter in the field confirms and Escape cancels anywhere, as in a dialog
    // with default buttons; Enter on a focused button presses that button.
    SetKeyPreview(true);
    OnKeyDown = [this](WORD& key, TShiftState) {
        if (key == VK_RETURN && GetFocus() == edValue->Handle()) {
            SetModalResult(mrOk);
            key = 0;
        } else if (key == VK_ESCAPE) {
            SetModalResult(mrCancel);
            key = 0;
        }
    };
    CenterOnScreen();
}
