#pragma once
#include "ui/Control.h"

#include <functional>

// One of several choices: checking it unchecks the radio buttons beside it
// (those of the same parent). OnClick runs when the user picks it.
class TRadioButton : public TControl {
public:
    TRadioButton(TWinControl* parent, std::wstring name);

    bool Checked() const;
    // Unchecks the other radio buttons of the same parent too, as a click does.
    void SetChecked(bool checked);
    std::function<void()> OnClick;

    void HandleCommand(WORD code) override;
};
