#pragma once
#include "ui/Form.h"

// An empty form to put controls on, 400 × 300 design pixels inside.
class TKitTestForm : public TForm {
public:
    TKitTestForm() : TForm(L"TKitTestForm", TBorderStyle::Single) { SetClientSize(400, 300); }
};
