/*
 * Switches stacked pages by visibility alone: a TTabSheet fills its control and starts hidden, and
 * SetActivePage shows one page and hides the one before. activePage_ only points to a page held
 * among Children().
 */
#include "ui/PageControl.h"

#include <stdexcept>

TTabSheet::TTabSheet(TWinControl* parent, std::wstring name) : TWinControl(parent, std::move(name))
{
    // This check is what lets PageControl() use a static_cast.
    if (!dynamic_cast<TPageControl*>(parent)) throw std::invalid_argument("a page belongs in a page control");
    SetColor(parent->Color());
    SetAlign(TAlign::Client);
    SetVisible(false);
    CreateKitWindow(L"TTabSheet", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, parent->Handle());
}

TPageControl& TTabSheet::PageControl() const { return *static_cast<TPageControl*>(Parent()); }

void TTabSheet::BecameVisible()
{
    if (OnShow) OnShow();
    TWinControl::BecameVisible();
}

TPageControl::TPageControl(TWinControl* parent, std::wstring name) : TWinControl(parent, std::move(name))
{
    SetColor(parent->Color());
    CreateKitWindow(L"TPageControl", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VISIBLE, 0, parent->Handle());
}

std::vector<TTabSheet*> TPageControl::Pages() const
{
    std::vector<TTabSheet*> pages;
    for (auto& child : Children())
        if (auto page = dynamic_cast<TTabSheet*>(child.get())) pages.push_back(page);
    return pages;
}

void TPageControl::SetActivePage(TTabSheet* page)
{
    if (page && page->Parent() != this) throw std::invalid_argument("not a page of this page control");
    // Choosing the active page again does not run OnShow a second time.
    if (page == activePage_) return;
    TTabSheet* previous = activePage_;
    // Set before the visibility changes and OnShow, so code they run already sees the new page. A
    // null page hides the old one and leaves none active.
    activePage_ = page;
    if (page) page->SetVisible(true);
    if (previous) previous->SetVisible(false);
    // A page of a form not yet on the screen shows when the form does.
    if (page && IsWindowVisible(Handle())) page->BecameVisible();
}
