#pragma once
#include "ui/Control.h"

// A bar that fills from Min to Max as Position grows.
class TProgressBar : public TControl {
public:
    TProgressBar(TWinControl* parent, std::wstring name);

    void SetRange(int min, int max);
    int Min() const;
    int Max() const;
    int Position() const;
    // Held within the range, as the system's bar does.
    void SetPosition(int position);
};
