/*
 * Wraps the system's radio button: the control keeps the checked state, and HandleCommand passes a
 * click on to OnClick.
 */
#include "ui/RadioButton.h"

TRadioButton::TRadioButton(TWinControl* parent, std::wstring name) : TControl(parent, std::move(name))
{
    CreateChildWindow(L"BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP);
}

bool TRadioButton::Checked() const { return SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TRadioButton::SetChecked(bool checked)
{
    // BM_SETCHECK changes only the button it is sent to, so the siblings have to be cleared one by
    // one.
    if (checked)
        for (auto& sibling : Parent()->Children())
            if (auto radio = dynamic_cast<TRadioButton*>(sibling.get()); radio && radio != this)
                SendMessageW(radio->Handle(), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TRadioButton::HandleCommand(WORD code)
{
    if (code == BN_CLICKED && OnClick) OnClick();
}
