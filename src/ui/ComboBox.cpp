/*
 * A thin layer over the system combo box: the window keeps the items, selection and text, and each
 * method reads or changes them by message.
 */
#include "ui/ComboBox.h"

#include "ui/Dpi.h"

namespace {
// The window of a combo box includes its opened list; its bounds give the closed field.
constexpr int kDropDownHeight = 200;
}

TComboBox::TComboBox(TWinControl* parent, std::wstring name, TComboStyle style)
    : TFieldControl(parent, std::move(name))
{
    DWORD kind = style == TComboStyle::DropDown ? (CBS_DROPDOWN | CBS_AUTOHSCROLL) : CBS_DROPDOWNLIST;
    CreateChildWindow(L"COMBOBOX", kind | WS_VSCROLL | WS_TABSTOP);
}

void TComboBox::AddItem(const std::wstring& text)
{
    SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void TComboBox::ClearItems() { SendMessageW(Handle(), CB_RESETCONTENT, 0, 0); }

int TComboBox::ItemCount() const { return int(SendMessageW(Handle(), CB_GETCOUNT, 0, 0)); }

std::wstring TComboBox::Item(int index) const
{
    // An index outside the list gives CB_ERR and so an empty string. The length leaves out the
    // terminator that CB_GETLBTEXT also writes, hence one extra character in the buffer, cut off
    // afterwards.
    LRESULT length = SendMessageW(Handle(), CB_GETLBTEXTLEN, WPARAM(index), 0);
    if (length == CB_ERR) return {};
    std::wstring text(size_t(length) + 1, L'\0');
    SendMessageW(Handle(), CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(size_t(length));
    return text;
}

int TComboBox::ItemIndex() const { return int(SendMessageW(Handle(), CB_GETCURSEL, 0, 0)); }

void TComboBox::SetItemIndex(int index) { SendMessageW(Handle(), CB_SETCURSEL, WPARAM(index), 0); }

std::wstring TComboBox::Text() const
{
    std::wstring text(size_t(GetWindowTextLengthW(Handle())) + 1, L'\0');
    // The buffer has room for the terminator; resizing to the count actually copied drops it
    // again.
    text.resize(size_t(GetWindowTextW(Handle(), text.data(), int(text.size()))));
    return text;
}

void TComboBox::HandleCommand(WORD code)
{
    if ((code == CBN_SELCHANGE || code == CBN_EDITCHANGE) && OnChange) OnChange();
}

void TComboBox::PlaceAt(const RECT& r)
{
    RECT withList = r;
    // Only the bottom edge grows, so the field stays where the layout put it and the added height
    // is room for the list.
    withList.bottom += Scale(kDropDownHeight, Dpi());
    TFieldControl::PlaceAt(withList);
}
