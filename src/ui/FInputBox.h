/*
 * Declares an input form of a prompt, a field and two buttons, with focus starting in the field.
 */
#pragma once
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Label.h"

// The input box's form.
class TFInputBox : public TForm {
public:
    TFInputBox();

    TLabel* lblPrompt;
    TEdit* edValue;
    TButton* btnOK;
    TButton* btnCancel;

protected:
    HWND InitialFocus() override { return edValue->Handle(); }
};
