/*
 * Wraps the system LISTBOX: the methods send messages to the window, which alone holds the items
 * and the selection, so nothing here can fall out of step with it.
 */
#include "ui/ListBox.h"

TListBox::TListBox(TWinControl* parent, std::wstring name) : TFieldControl(parent, std::move(name))
{
    // LBS_NOINTEGRALHEIGHT: the list takes exactly its bounds at every DPI.
    CreateChildWindow(L"LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE);
}

void TListBox::AddItem(const std::wstring& text)
{
    SendMessageW(Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void TListBox::ClearItems() { SendMessageW(Handle(), LB_RESETCONTENT, 0, 0); }

int TListBox::ItemCount() const { return int(SendMessageW(Handle(), LB_GETCOUNT, 0, 0)); }

std::wstring TListBox::Item(int index) const
{
    LRESULT length = SendMessageW(Handle(), LB_GETTEXTLEN, WPARAM(index), 0);
    // An index outside the list gives an empty text.
    if (length == LB_ERR) return {};
    // LB_GETTEXTLEN leaves out the terminating null that LB_GETTEXT writes, hence one character
    // more, cut off again below.
    std::wstring text(size_t(length) + 1, L'\0');
    SendMessageW(Handle(), LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(size_t(length));
    return text;
}

int TListBox::ItemIndex() const { return int(SendMessageW(Handle(), LB_GETCURSEL, 0, 0)); }

// An index of -1 clears the selection. LB_SETCURSEL sends no LBN_SELCHANGE, so OnChange does not
// run.
void TListBox::SetItemIndex(int index) { SendMessageW(Handle(), LB_SETCURSEL, WPARAM(index), 0); }

void TListBox::HandleCommand(WORD code)
{
    if (code == LBN_SELCHANGE && OnChange) OnChange();
}
