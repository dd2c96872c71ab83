#include "support/KitTestForm.h"
#include "ui/Application.h"
#include "ui/Edit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
struct SeenKey {
    WORD key;
    TShiftState shift;
    bool operator==(const SeenKey&) const = default;
};

// A form whose handler logs every key and swallows Q; an edit has the focus.
class TPreviewForm : public TKitTestForm {
public:
    TPreviewForm()
    {
        edit = Add<TEdit>(L"edDir");
        edit->SetBounds(10, 10, 200, 24);
        SetKeyPreview(true);
        OnKeyDown = [this](WORD& key, TShiftState shift) {
            seen.push_back({key, shift});
            if (key == 'Q') key = 0;
        };
        Show();
        SetFocus(edit->Handle());
    }
    TEdit* edit;
    std::vector<SeenKey> seen;
};

// Presses `key` on the focused window with exactly the modifiers `held`, as
// the keyboard delivers it (Alt turns a key into a system key).
void Press(WORD key, std::vector<BYTE> held)
{
    BYTE state[256] = {};
    for (BYTE modifier : held) state[modifier] = 0x80;
    SetKeyboardState(state);
    const bool alt = state[VK_MENU] & 0x80;
    PostMessageW(GetFocus(), alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, alt ? 0x20000001 : 1);
    Application().ProcessMessages();
    BYTE none[256] = {};
    SetKeyboardState(none);
}
}

TEST(KeyPreview, TheFormSeesEachKeyWithExactlyTheModifiersPressed)
{
    TPreviewForm form;
    Press('I', {VK_CONTROL});
    Press('I', {VK_CONTROL, VK_SHIFT});
    Press('B', {VK_MENU});
    Press(VK_F5, {});
    EXPECT_EQ(form.seen, (std::vector<SeenKey>{{'I', ssCtrl}, {'I', ssCtrl | ssShift}, {'B', ssAlt}, {VK_F5, 0}}));
}

TEST(KeyPreview, ASwallowedKeyNeverReachesTheFocusedControl)
{
    TPreviewForm form;
    Press('Q', {});
    Press('W', {});
    EXPECT_EQ(form.edit->Text(), L"w") << "Q was swallowed, W typed";
}

TEST(KeyPreview, WithoutPreviewTheFormSeesNothing)
{
    TPreviewForm form;
    form.SetKeyPreview(false);
    Press('Q', {});
    EXPECT_TRUE(form.seen.empty());
    EXPECT_EQ(form.edit->Text(), L"q");
}
