// A shown form that goes takes its controls' windows with its own at once:
// destroyed one by one while the form still showed, each control had the form
// redraw what it uncovered, which for the wizard's hundreds of controls took
// longer than the rest of a small update.
#include "support/KitTestForm.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

namespace {
int drawings = 0;

LRESULT CALLBACK CountDrawing(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && (sent->message == WM_ERASEBKGND || sent->message == WM_PAINT ||
                              sent->message == WM_NCPAINT || sent->message == WM_CTLCOLORSTATIC))
        ++drawings;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
}

TEST(FormDestruction, AShownFormGoesWithItsControlsWithoutRedrawingWhatTheyUncover)
{
    auto form = std::make_unique<TKitTestForm>();
    for (int i = 0; i < 100; ++i) {
        auto* label = form->Add<TLabel>(L"lblRow" + std::to_wstring(i));
        label->SetBounds(10, 3 * i, 300, 20);
        label->SetCaption(L"Řádek " + std::to_wstring(i));
    }
    form->Show();
    UpdateWindow(form->Handle());
    const HWND window = form->Handle();
    const HWND firstLabel = GetWindow(window, GW_CHILD);
    ASSERT_NE(firstLabel, nullptr);

    drawings = 0;
    const HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, CountDrawing, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    form.reset();
    UnhookWindowsHookEx(hook);

    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(IsWindow(firstLabel));
    EXPECT_EQ(drawings, 0);
}
