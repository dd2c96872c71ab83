#pragma once
#include "ui/Control.h"

#include <functional>

// A box the user ticks on and off; OnClick runs after each click.
class TCheckBox : public TControl {
public:
    TCheckBox(TWinControl* parent, std::wstring name);

    bool Checked() const;
    void SetChecked(bool checked);
    std::function<void()> OnClick;

    void HandleCommand(WORD code) override;
};
