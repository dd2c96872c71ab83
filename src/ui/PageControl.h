#pragma once
#include "ui/Control.h"

#include <functional>

class TPageControl;

// One page of a page control. OnShow runs whenever the page becomes the
// active page of a showing form, and when the form first shows with it active.
class TTabSheet : public TWinControl {
public:
    TTabSheet(TWinControl* parent, std::wstring name);

    TPageControl& PageControl() const;
    std::function<void()> OnShow;

    void BecameVisible() override;
};

// A stack of pages of which only the active one is visible, filling the
// whole control. There are no tabs: only the program switches pages.
class TPageControl : public TWinControl {
public:
    TPageControl(TWinControl* parent, std::wstring name);

    TTabSheet* ActivePage() const { return activePage_; }
    // Throws std::invalid_argument for a page of another page control.
    void SetActivePage(TTabSheet* page);
    // The pages in the order they were added.
    std::vector<TTabSheet*> Pages() const;

private:
    TTabSheet* activePage_ = nullptr;
};
