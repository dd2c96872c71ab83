#pragma once
#include "ui/RadioButton.h"

#include <functional>
#include <string>
#include <vector>

// A column of radio buttons, one per item, spread evenly over the group's
// height. Each item's button is named after the group and its index
// ("rgbJazyk_2"), so that drivers find it.
class TRadioGroup : public TWinControl {
public:
    TRadioGroup(TWinControl* parent, std::wstring name);

    void SetItems(const std::vector<std::wstring>& items);
    int ItemCount() const { return int(buttons_.size()); }
    TRadioButton& Button(int index) const { return *buttons_.at(size_t(index)); }
    // -1 when no item is selected.
    int ItemIndex() const;
    void SetItemIndex(int index);
    void SetItemEnabled(int index, bool enabled);
    // Runs when the user picks an item.
    std::function<void()> OnClick;

    void PlaceAt(const RECT& deviceRect) override;
    void ApplyDpi() override;

private:
    void ArrangeButtons();

    std::vector<TRadioButton*> buttons_;
};
