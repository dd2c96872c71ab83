/*
 * Checks a scroll box by sending it the bar's own messages and reading back both the bar's state
 * and the place of the page inside. The 300-pixel box first holds a page of 543 pixels, then one
 * of 200.
 */
#include "support/KitTestForm.h"
#include "ui/Panel.h"
#include "ui/ScrollBox.h"

#include <gtest/gtest.h>

namespace {
int TopIn(const TControl& control, HWND parent)
{
    RECT r;
    GetWindowRect(control.Handle(), &r);
    // A RECT is passed as two points, so both corners move from screen to the parent's client
    // coordinates.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r.top;
}
}

TEST(ScrollBox, ContentTallerThanTheBoxScrollsAndShorterContentDoesNot)
{
    TKitTestForm form;
    TScrollBox* box = form.Add<TScrollBox>(L"ScrollBox1");
    box->SetAlign(TAlign::Client);
    TPanel* page = box->Add<TPanel>(L"pgcInstall");
    page->SetBounds(0, 0, 0, 543);
    page->SetAlign(TAlign::Top);

    SCROLLINFO info{sizeof info, SIF_ALL};
    GetScrollInfo(box->Handle(), SB_VERT, &info);
    // The range is inclusive: 543 pixels run from 0 to 542.
    EXPECT_EQ(info.nMax, 542);
    EXPECT_EQ(int(info.nPage), 300);
    EXPECT_TRUE(GetWindowLongPtrW(box->Handle(), GWL_STYLE) & WS_VSCROLL);

    SendMessageW(box->Handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
    // A page down would reach 300, but the last position is 543 - 300 = 243.
    EXPECT_EQ(box->ScrollPosition(), 243) << "held at the end of the content";
    EXPECT_EQ(TopIn(*page, box->Handle()), -243);
    SendMessageW(box->Handle(), WM_VSCROLL, SB_LINEUP, 0);
    // One line is 16 pixels: 243 - 16 = 227.
    EXPECT_EQ(TopIn(*page, box->Handle()), -227);
    SendMessageW(box->Handle(), WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(TopIn(*page, box->Handle()), 0);

    // Scrolled first, so that the shrinking page has a position to reset.
    box->ScrollTo(100);
    page->SetBounds(0, 0, 0, 200);
    EXPECT_EQ(box->ScrollPosition(), 0) << "content that fits is not scrolled";
    EXPECT_EQ(TopIn(*page, box->Handle()), 0);
    EXPECT_FALSE(GetWindowLongPtrW(box->Handle(), GWL_STYLE) & WS_VSCROLL) << "no bar takes room from content that fits";
}
