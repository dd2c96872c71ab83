/*
 * The system's auto check box keeps and flips the tick itself before it reports BN_CLICKED, so
 * OnClick already reads the new state.
 */
#include "ui/CheckBox.h"

TCheckBox::TCheckBox(TWinControl* parent, std::wstring name) : TControl(parent, std::move(name))
{
    CreateChildWindow(L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP);
}

bool TCheckBox::Checked() const { return SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TCheckBox::SetChecked(bool checked)
{
    SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TCheckBox::HandleCommand(WORD code)
{
    if (code == BN_CLICKED && OnClick) OnClick();
}
