/*
 * A push button whose click runs OnClick first, then hands any non-zero modal result to the form
 * that owns it.
 */
#include "ui/Button.h"

#include "ui/Form.h"

TButton::TButton(TWinControl* parent, std::wstring name) : TControl(parent, std::move(name))
{
    CreateChildWindow(L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP);
}

void TButton::HandleCommand(WORD code)
{
    if (code == BN_CLICKED) Click();
}

void TButton::Click()
{
    if (OnClick) OnClick();
    if (modalResult_ != 0)
        if (TForm* form = OwnerForm()) form->SetModalResult(modalResult_);
}
