#pragma once
#include "ui/Control.h"

// A plain area that holds and aligns other controls.
class TPanel : public TWinControl {
public:
    TPanel(TWinControl* parent, std::wstring name);
};
