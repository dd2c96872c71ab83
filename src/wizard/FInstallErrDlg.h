#pragma once
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/SaveDialog.h"
#include "ui/TextArea.h"
#include "wizard/FInstalllogView.h"

#include <memory>

// What the user sees after an error that no step caught, before the installer
// ends: the log to view, print or save, and a message to technical support
// that goes out by mail with the log. One instance lives for the whole run.
class TFInstallErrDlg : public TForm {
public:
    TFInstallErrDlg();  // FormCreate

    TLabel* lblTextZpravy;
    TLabel* lblPozn;
    TTextArea* mmoEmailText;
    TButton* btnViewLog;
    TButton* btnPrintLog;
    TButton* btnSendLog;
    TButton* btnSaveLog;
    TButton* btnOK;
    TSaveDialog SaveDialog1;
    std::unique_ptr<TFInstalllogView> FInstalllogView;

protected:
    HWND InitialFocus() override { return btnOK->Handle(); }
    void OnShow() override;  // FormShow

private:
    void btnViewLogClick();
    void btnPrintLogClick();
    void btnSaveLogClick();
    void btnSendLogClick();
    TButton* AddColumnButton(const wchar_t* name, int top);
};
