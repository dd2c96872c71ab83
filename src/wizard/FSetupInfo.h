#pragma once
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/Panel.h"

// The PC information window that Ctrl+I opens on any page: processor,
// memory, Windows version and architecture, filled once when it is made.
class TFSetupInfo : public TForm {
public:
    TFSetupInfo();

    TLabel* lblCPU;
    TLabel* lblMemSize;
    TLabel* lblOSVer;
    TLabel* lblArchitecture;
    TPanel* pnlBottom;
    TButton* btnOK;

protected:
    HWND InitialFocus() override { return btnOK->Handle(); }

private:
    void FormCreate();
    // A caption on the left and its value label to the right of it, in row `row`.
    TLabel* AddRow(int row, const wchar_t* captionName, const wchar_t* caption, const wchar_t* valueName);
};

// Shows the window modally, centred on `owner`, and destroys it when it closes.
void ShowSetupInfo(TForm* owner);
