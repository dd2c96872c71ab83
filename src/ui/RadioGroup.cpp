/*
 * Builds a column of radio buttons from a list of captions and passes their clicks on to the
 * group's own OnClick. The selection is not stored here: it is read from the buttons and set
 * through them. The buttons are laid out again whenever the items, the group's rectangle or its
 * DPI change.
 */
#include "ui/RadioGroup.h"

TRadioGroup::TRadioGroup(TWinControl* parent, std::wstring name) : TWinControl(parent, std::move(name))
{
    SetColor(parent->Color());
    CreateKitWindow(L"TRadioGroup", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VISIBLE, 0, parent->Handle());
}

void TRadioGroup::SetItems(const std::vector<std::wstring>& items)
{
    DestroyChildren();
    // These are plain pointers to the children just destroyed, so they must go too.
    buttons_.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        TRadioButton* button = Add<TRadioButton>(Name() + L"_" + std::to_wstring(i));
        button->SetCaption(items[i]);
        button->OnClick = [this] {
            if (OnClick) OnClick();
        };
        buttons_.push_back(button);
    }
    ArrangeButtons();
}

int TRadioGroup::ItemIndex() const
{
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i]->Checked()) return int(i);
    return -1;
}

// An index that matches no button, such as -1, leaves them all unchecked.
void TRadioGroup::SetItemIndex(int index)
{
    for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->SetChecked(int(i) == index);
}

void TRadioGroup::SetItemEnabled(int index, bool enabled) { Button(index).SetEnabled(enabled); }

void TRadioGroup::PlaceAt(const RECT& deviceRect)
{
    TWinControl::PlaceAt(deviceRect);
    ArrangeButtons();
}

void TRadioGroup::ApplyDpi()
{
    TWinControl::ApplyDpi();
    ArrangeButtons();
}

void TRadioGroup::ArrangeButtons()
{
    if (buttons_.empty()) return;
    RECT client;
    GetClientRect(Handle(), &client);
    const int count = int(buttons_.size());
    // Both edges use the same formula, so neighbours meet without a gap: three items in a height
    // of 100 get the edges 0, 33, 66 and 100.
    for (int i = 0; i < count; ++i)
        buttons_[size_t(i)]->PlaceAt({0, client.bottom * i / count, client.right, client.bottom * (i + 1) / count});
}
