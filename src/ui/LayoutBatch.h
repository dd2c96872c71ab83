#pragma once
#include "ui/Control.h"

// Many changes to the controls inside `root`, laid out once when the batch
// ends instead of after each change.
class TLayoutBatch {
public:
    explicit TLayoutBatch(TWinControl& root) : root_(root) { root_.HoldLayout(); }
    ~TLayoutBatch() { root_.ReleaseLayout(); }
    TLayoutBatch(const TLayoutBatch&) = delete;
    TLayoutBatch& operator=(const TLayoutBatch&) = delete;

private:
    TWinControl& root_;
};
