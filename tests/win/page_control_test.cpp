/*
 * Checks which page of a page control is visible and when a page's OnShow handler runs. Each page
 * of the test form, outer or nested, appends its name to one shared list, and the tests compare
 * that list after calls of SetActivePage and Show. Order matters: a page activated before the form
 * is shown adds nothing until Show, while one activated afterwards is logged at once.
 */
#include "support/KitTestForm.h"
#include "ui/PageControl.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {
// A form with a page control of three pages, each logging when it is shown,
// and a page control nested in the last page.
class TPagedForm : public TKitTestForm {
public:
    TPagedForm()
    {
        pages = Add<TPageControl>(L"pgcInstall");
        pages->SetAlign(TAlign::Client);
        for (const wchar_t* name : {L"tsJazyk", L"tsLicence", L"tsZaloha"}) AddPage(*pages, name);
        inner = pages->Pages()[2]->Add<TPageControl>(L"pgcInner");
        inner->SetAlign(TAlign::Client);
        AddPage(*inner, L"tsInner");
        // The nested page is active from the start, so it needs only its outer page, tsZaloha, to
        // be shown. No outer page is activated here; each test that needs one picks it.
        inner->SetActivePage(inner->Pages()[0]);
    }
    TTabSheet* Page(int index) const { return pages->Pages()[size_t(index)]; }

    TPageControl* pages;
    TPageControl* inner;
    std::vector<std::wstring> shown;

private:
    void AddPage(TPageControl& control, const wchar_t* name)
    {
        TTabSheet* page = control.Add<TTabSheet>(name);
        page->OnShow = [this, page] { shown.push_back(page->Name()); };
    }
};
}

TEST(PageControl, ShowsOnlyTheActivePageFillingTheWholeControl)
{
    TPagedForm form;
    form.pages->SetActivePage(form.Page(1));
    EXPECT_FALSE(IsWindowVisible(form.Page(0)->Handle()));
    EXPECT_FALSE(IsWindowVisible(form.Page(2)->Handle()));
    // IsWindowVisible also requires every parent to be visible, and this form is never shown, so
    // the page's own state is read from its style bit.
    EXPECT_TRUE(GetWindowLongPtrW(form.Page(1)->Handle(), GWL_STYLE) & WS_VISIBLE);
    RECT page, control;
    GetWindowRect(form.Page(1)->Handle(), &page);
    GetWindowRect(form.pages->Handle(), &control);
    EXPECT_TRUE(EqualRect(&page, &control)) << "no room is kept for tabs";

    form.pages->SetActivePage(form.Page(0));
    EXPECT_FALSE(GetWindowLongPtrW(form.Page(1)->Handle(), GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(form.pages->ActivePage(), form.Page(0));
}

TEST(PageControl, APageRunsItsShowHandlerWhenTheFormFirstShowsAndWheneverItBecomesActive)
{
    TPagedForm form;
    form.pages->SetActivePage(form.Page(0));
    EXPECT_TRUE(form.shown.empty()) << "the form is not visible yet";
    form.Show();
    EXPECT_EQ(form.shown, (std::vector<std::wstring>{L"tsJazyk"}));

    form.pages->SetActivePage(form.Page(1));
    form.pages->SetActivePage(form.Page(1));
    form.pages->SetActivePage(form.Page(0));
    EXPECT_EQ(form.shown, (std::vector<std::wstring>{L"tsJazyk", L"tsLicence", L"tsJazyk"}))
        << "the page already active is not shown again";

    form.Hide();
    form.Show();
    EXPECT_EQ(form.shown.back(), L"tsJazyk") << "showing the form again shows its page again";
}

TEST(PageControl, APageInsideAnotherShowsOnlyWithIt)
{
    TPagedForm form;
    form.pages->SetActivePage(form.Page(1));
    form.Show();
    EXPECT_EQ(form.shown, (std::vector<std::wstring>{L"tsLicence"}));
    form.pages->SetActivePage(form.Page(2));
    // Activating one outer page adds two names, the outer page's before the nested one's.
    EXPECT_EQ(form.shown, (std::vector<std::wstring>{L"tsLicence", L"tsZaloha", L"tsInner"}))
        << "the nested page comes onto the screen with its page";
}

TEST(PageControl, RefusesAPageOfAnotherPageControl)
{
    TPagedForm form;
    // The page lies inside form.pages, but its direct parent is the inner control, and that is
    // what counts.
    EXPECT_THROW(form.pages->SetActivePage(form.inner->Pages()[0]), std::invalid_argument);
    EXPECT_THROW(form.Add<TTabSheet>(L"tsStray"), std::invalid_argument) << "a page outside a page control";
}
