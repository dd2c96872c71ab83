/*
 * Drives real windows with simulated key presses to check the form's key preview and its movement
 * between controls with Tab and the arrows. Press sets the thread's keyboard state, posts the key
 * to whatever has the focus and pumps messages until it is handled, so a test must set the focus
 * first. TPreviewForm records what its handler sees; TTabForm offers a mix of usable and unusable
 * stops, and its Walk returns the name of the focused control after each press.
 */
#include "support/KitTestForm.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/Memo.h"
#include "ui/Panel.h"
#include "ui/RadioButton.h"
#include "ui/TextArea.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
struct SeenKey {
    WORD key;
    TShiftState shift;
    // Lets a whole vector of recorded keys be compared with the expected one in a single
    // assertion.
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
            // The key arrives by reference, and setting it to 0 tells the form to drop it. It is
            // recorded first, so swallowed keys still appear in seen.
            if (key == 'Q') key = 0;
        };
        Show();
        // Press posts to the focused window, so the edit must have the focus before the first key.
        SetFocus(edit->Handle());
    }
    TEdit* edit;
    std::vector<SeenKey> seen;
};

// Presses `key` on the focused window with exactly the modifiers `held`, as
// the keyboard delivers it (Alt turns a key into a system key).
void Press(WORD key, std::vector<BYTE> held)
{
    // One byte for each virtual key; the high bit, 0x80, means held down. Starting from zeros
    // releases whatever an earlier state left pressed.
    BYTE state[256] = {};
    for (BYTE modifier : held) state[modifier] = 0x80;
    SetKeyboardState(state);
    const bool alt = state[VK_MENU] & 0x80;
    // The low bits carry a repeat count of 1; bit 29 (0x20000000) says that Alt is down, as
    // Windows sets it for system keys.
    PostMessageW(GetFocus(), alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, alt ? 0x20000001 : 1);
    // Must run while the modifiers are still set, because the handlers read them when the message
    // is processed, not when it is posted.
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
    // Lower case because Press held no Shift when W was turned into a character.
    EXPECT_EQ(form.edit->Text(), L"w") << "Q was swallowed, W typed";
}

TEST(KeyPreview, WithoutPreviewTheFormSeesNothing)
{
    TPreviewForm form;
    // The handler stays attached, so an empty seen shows that the switch alone keeps it from being
    // called, and Q reaches the edit.
    form.SetKeyPreview(false);
    Press('Q', {});
    EXPECT_TRUE(form.seen.empty());
    EXPECT_EQ(form.edit->Text(), L"q");
}

namespace {
// A panel with a field, the contact memo, a text to type, three radio buttons
// (the last one disabled), then buttons of the form of which only one can be used.
class TTabForm : public TKitTestForm {
public:
    TTabForm()
    {
        auto panel = Add<TPanel>(L"pnlFields");
        panel->SetBounds(0, 0, 400, 250);
        edit = panel->Add<TEdit>(L"edName");
        edit->SetBounds(10, 10, 200, 24);
        memo = panel->Add<TMemo>(L"Memo1");
        memo->SetBounds(10, 40, 200, 40);
        memo->SetLines({L"Norvik s.r.o.", L"podpora@example.cz"});
        text = panel->Add<TTextArea>(L"mmoText");
        text->SetBounds(10, 90, 200, 60);
        for (int i = 0; i < 3; ++i) {
            radios[i] = panel->Add<TRadioButton>(L"rb" + std::to_wstring(i));
            radios[i]->SetBounds(220, 10 + 30 * i, 150, 24);
            // i is captured by value, so each button reports its own index after the loop has
            // ended.
            radios[i]->OnClick = [this, i] { clicked.push_back(i); };
        }
        // The click handlers are already attached here, and a later test expects clicked to be
        // empty, so checking a button from code must not count as a click.
        radios[1]->SetChecked(true);
        radios[2]->SetEnabled(false);
        // The hidden and the disabled button stand before btnGo, so Tab has to step over both to
        // reach it.
        auto hidden = Add<TButton>(L"btnHidden");
        hidden->SetVisible(false);
        auto off = Add<TButton>(L"btnOff");
        off->SetEnabled(false);
        button = Add<TButton>(L"btnGo");
        button->SetBounds(10, 260, 100, 30);
        Show();
    }
    std::wstring FocusedName() const
    {
        TControl* control = TControl::FromHandle(GetFocus());
        // The focus may be on no control of the kit, or nowhere; a readable name then shows up in
        // the failed comparison.
        return control ? control->Name() : L"(none)";
    }
    // The focused controls after each of `count` presses of the key.
    std::vector<std::wstring> Walk(std::vector<BYTE> held, int count, WORD key = VK_TAB)
    {
        std::vector<std::wstring> names;
        for (int i = 0; i < count; ++i) {
            Press(key, held);
            names.push_back(FocusedName());
        }
        return names;
    }
    TEdit* edit;
    TMemo* memo;
    TTextArea* text;
    TRadioButton* radios[3];
    TButton* button;
    std::vector<int> clicked;
};
}

TEST(TabOrder, TabAndShiftTabGoRoundTheStopsLeavingOutTheMemoAndWhatCannotBeUsed)
{
    TTabForm form;
    SetFocus(form.edit->Handle());
    EXPECT_EQ(form.Walk({}, 4), (std::vector<std::wstring>{L"mmoText", L"rb1", L"btnGo", L"edName"}))
        << "the checked radio button stands for its group";
    // Four forward steps ended on edName, so the way back starts there and gives the same stops in
    // reverse.
    EXPECT_EQ(form.Walk({VK_SHIFT}, 4), (std::vector<std::wstring>{L"btnGo", L"rb1", L"mmoText", L"edName"}));
    EXPECT_TRUE(form.clicked.empty()) << "passing through a group chooses nothing";
}

TEST(TabOrder, AMultiLineEditPassesTabOnInsteadOfTypingIt)
{
    TTabForm form;
    form.text->SetText(L"Dobrý den");
    SetFocus(form.text->Handle());
    EXPECT_EQ(form.Walk({}, 1), std::vector<std::wstring>{L"rb1"});
    SetFocus(form.text->Handle());
    EXPECT_EQ(form.Walk({VK_SHIFT}, 1), std::vector<std::wstring>{L"edName"});
    EXPECT_EQ(form.text->Text(), L"Dobrý den");
    // Enter still starts a new line there.
    SetFocus(form.text->Handle());
    // The text has 9 characters, so 9, 9 puts an empty selection at its end and the new line is
    // appended.
    SendMessageW(form.text->Handle(), EM_SETSEL, 9, 9);
    PostMessageW(form.text->Handle(), WM_CHAR, L'\r', 1);
    Application().ProcessMessages();
    EXPECT_EQ(form.text->Text(), L"Dobrý den\r\n");
}

TEST(TabOrder, TheMemoClickedWithTheMouseLetsTabGoOn)
{
    TTabForm form;
    // Without this style the dialog navigation passes the memo by, yet it can still take the focus
    // directly.
    EXPECT_FALSE(GetWindowLongPtrW(form.memo->Handle(), GWL_STYLE) & WS_TABSTOP);
    SetFocus(form.memo->Handle());
    ASSERT_EQ(GetFocus(), form.memo->Handle()) << "the mouse can still put the caret there to select and copy";
    // Tab continues from the memo's own place in the order: forward to mmoText, back to edName.
    EXPECT_EQ(form.Walk({}, 1), std::vector<std::wstring>{L"mmoText"});
    SetFocus(form.memo->Handle());
    EXPECT_EQ(form.Walk({VK_SHIFT}, 1), std::vector<std::wstring>{L"edName"});
}

TEST(TabOrder, ArrowsChooseAmongTheRadioButtonsThatCanBeChosen)
{
    TTabForm form;
    SetFocus(form.radios[1]->Handle());
    // Down from rb1 skips the disabled rb2 and wraps to rb0; the second press returns to rb1.
    EXPECT_EQ(form.Walk({}, 2, VK_DOWN), (std::vector<std::wstring>{L"rb0", L"rb1"})) << "round, past the disabled one";
    EXPECT_EQ(form.Walk({}, 1, VK_UP), std::vector<std::wstring>{L"rb0"});
    // Unlike Tab, an arrow chooses as it moves: two presses down and one up report 0, 1, 0.
    EXPECT_EQ(form.clicked, (std::vector<int>{0, 1, 0}));
    EXPECT_TRUE(form.radios[0]->Checked());
    EXPECT_FALSE(form.radios[1]->Checked());
    // Tab now stands on the new choice.
    SetFocus(form.edit->Handle());
    EXPECT_EQ(form.Walk({}, 2), (std::vector<std::wstring>{L"mmoText", L"rb0"}));
}
