#pragma once
#include "ui/Control.h"

#include <functional>

// A push button; a non-zero modal result closes a modal form with that result.
class TButton : public TControl {
public:
    TButton(TWinControl* parent, std::wstring name);

    void SetModalResult(int result) { modalResult_ = result; }
    int ModalResult() const { return modalResult_; }
    std::function<void()> OnClick;
    // What a click does: the handler, then the modal result.
    void Click();

    void HandleCommand(WORD code) override;

private:
    int modalResult_ = 0;
};
