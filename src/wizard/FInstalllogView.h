#pragma once
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/Panel.h"
#include "ui/TextArea.h"

// The installation log in a window of its own: what the log holds at the
// moment it is shown, read-only, above a strip with the OK button.
class TFInstalllogView : public TForm {
public:
    TFInstalllogView();

    TTextArea* Memo1 = nullptr;
    TPanel* pnlBottom = nullptr;
    TButton* BitBtn1 = nullptr;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    HWND InitialFocus() override { return BitBtn1->Handle(); }
    void OnShow() override;  // FormShow

private:
    void FormResize();
};
