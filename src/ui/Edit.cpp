/*
 * Wraps the system's EDIT control. The text lives in the window itself and is read and written
 * there, and change notifications are passed on to OnChange.
 */
#include "ui/Edit.h"

TEdit::TEdit(TWinControl* parent, std::wstring name)
    : TEdit(parent, std::move(name), ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE)
{
}

TEdit::TEdit(TWinControl* parent, std::wstring name, DWORD style, DWORD exStyle)
    : TFieldControl(parent, std::move(name))
{
    CreateChildWindow(L"EDIT", style, exStyle);
}

std::wstring TEdit::Text() const
{
    // One place more for the null that GetWindowTextW writes; the resize then cuts the string to
    // the characters really copied.
    std::wstring text(size_t(GetWindowTextLengthW(Handle())) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(Handle(), text.data(), int(text.size()))));
    return text;
}

void TEdit::SetText(const std::wstring& text) { SetWindowTextW(Handle(), text.c_str()); }

void TEdit::SetReadOnly(bool readOnly) { SendMessageW(Handle(), EM_SETREADONLY, readOnly, 0); }

void TEdit::HandleCommand(WORD code)
{
    if (code == EN_CHANGE && OnChange) OnChange();
}
