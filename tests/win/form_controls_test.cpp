/*
 * Exercises the wrappers around the Windows controls on a live form, comparing what the program
 * sets with what a user does. Each test builds its own TKitTestForm, adds named controls and,
 * where events matter, attaches a handler that records them. An edit reports changes from both
 * sources, while the combo box, list box and radio group stay silent when the program picks an
 * item. User input is imitated by window messages; posted ones take effect once
 * Application().ProcessMessages() has run, so that call comes before the checks.
 */
#include "support/KitTestForm.h"
#include "support/ModalProbe.h"
#include "ui/Application.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/ListBox.h"
#include "ui/Memo.h"
#include "ui/ProgressBar.h"
#include "ui/RadioGroup.h"

#include <gtest/gtest.h>

namespace {
// Posts one WM_CHAR per character straight to the window, so neither keyboard focus nor layout
// matters. The queue is emptied before returning, so change handlers have already run when the
// caller checks their results.
void Type(HWND window, const std::wstring& text)
{
    for (wchar_t c : text) PostMessageW(window, WM_CHAR, c, 1);
    Application().ProcessMessages();
}

// What the parent answers when a control asks for its colours.
struct AskedColors {
    // The first two are read from the device context after the parent has set them; the third is
    // the colour of the brush it returned.
    COLORREF text, background, brush;
};

// Plays the part of a control about to paint: sends the colour message to the control's parent and
// reads the answer. The asking window is passed separately because it may be a child of the
// control, as with the edit inside a combo box.
AskedColors AskColors(const TControl& control, UINT message, HWND asking)
{
    // A memory context is enough, since the colours are just set and read back and nothing is
    // drawn.
    HDC dc = CreateCompatibleDC(nullptr);
    auto brush = reinterpret_cast<HBRUSH>(SendMessageW(control.Parent()->Handle(), message, WPARAM(dc), LPARAM(asking)));
    LOGBRUSH logBrush{};
    // Reads the colour out of the brush. The brush stays with whoever answered the message, so it
    // is not deleted here.
    GetObjectW(brush, sizeof logBrush, &logBrush);
    AskedColors colors{GetTextColor(dc), GetBkColor(dc), logBrush.lbColor};
    DeleteDC(dc);
    return colors;
}
}

TEST(FormControls, AnEditReportsEveryChangeOfItsTextTypedOrSetByTheProgram)
{
    TKitTestForm form;
    TEdit* edit = form.Add<TEdit>(L"edDir");
    edit->SetBounds(10, 10, 200, 24);
    std::vector<std::wstring> seen;
    edit->OnChange = [&] { seen.push_back(edit->Text()); };

    Type(edit->Handle(), L"C:");
    edit->SetText(L"D:\\Norvik Žluťoučký");
    edit->SetText(L"");
    // Two typed characters give two reports, "C" and then "C:", while each SetText gives one, even
    // when it empties the field. The handler reads the text after the change, not before it.
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"C", L"C:", L"D:\\Norvik Žluťoučký", L""}));
}

TEST(FormControls, AComboBoxReportsTheUsersChoiceButNotTheProgramsOwn)
{
    TKitTestForm form;
    TComboBox* list = form.Add<TComboBox>(L"cmbSQLServers");
    list->SetBounds(10, 10, 200, 24);
    int changes = 0;
    list->OnChange = [&] { ++changes; };
    // -1 stands for no choice, and asking for an item that does not exist gives an empty text.
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_EQ(list->Item(0), L"") << "no item yet";
    for (const wchar_t* item : {L"PC\\SQLEXPRESS", L"PC\\NORVIK", L"PC\\ÚČTO"}) list->AddItem(item);

    list->SetItemIndex(2);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(list->Text(), L"PC\\ÚČTO");

    list->SetItemIndex(0);
    // One step down from index 0 lands on index 1. As a user's choice it raises the single change
    // counted below.
    PressKey(list->Handle(), VK_DOWN);
    Application().ProcessMessages();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(list->Text(), L"PC\\NORVIK");

    // Clearing the items also drops the choice, so the index returns to -1.
    list->ClearItems();
    EXPECT_EQ(list->ItemCount(), 0);
    EXPECT_EQ(list->ItemIndex(), -1);
}

TEST(FormControls, AnEditableComboBoxReportsTypingAndShowsTheTypedText)
{
    TKitTestForm form;
    TComboBox* combo = form.Add<TComboBox>(L"cmbMSSQLNetList", TComboStyle::DropDown);
    combo->SetBounds(10, 10, 200, 24);
    combo->AddItem(L"SERVER1");
    int changes = 0;
    combo->OnChange = [&] { ++changes; };
    // A drop-down combo box holds its typing field as a child window, and characters have to go to
    // that child and not to the combo box itself.
    HWND field = GetWindow(combo->Handle(), GW_CHILD);
    ASSERT_NE(field, nullptr);
    Type(field, L"SRV\\SQL");
    // "SRV\SQL" has seven characters, the backslash in the source being escaped, and each one
    // typed counts as a change.
    EXPECT_EQ(changes, 7);
    EXPECT_EQ(combo->Text(), L"SRV\\SQL");
    EXPECT_EQ(combo->ItemIndex(), -1) << "typed text is not an item";
}

TEST(FormControls, AListBoxReportsTheUsersSelection)
{
    TKitTestForm form;
    TListBox* list = form.Add<TListBox>(L"lbVariants");
    list->SetBounds(10, 10, 200, 100);
    for (const wchar_t* item : {L"Fenna", L"Pradel"}) list->AddItem(item);
    int changes = 0;
    list->OnChange = [&] { ++changes; };
    list->SetItemIndex(0);
    EXPECT_EQ(changes, 0);
    // Starts from the item set by the program, which raised no event, so the count of 1 belongs to
    // the key alone.
    PressKey(list->Handle(), VK_DOWN);
    Application().ProcessMessages();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(list->Item(list->ItemIndex()), L"Pradel");
}

TEST(FormControls, ACheckBoxTogglesOnClickAndTellsItsHandler)
{
    TKitTestForm form;
    TCheckBox* box = form.Add<TCheckBox>(L"chkPlocha");
    box->SetBounds(10, 10, 200, 24);
    std::vector<bool> seen;
    box->OnClick = [&] { seen.push_back(box->Checked()); };
    box->SetChecked(true);
    EXPECT_TRUE(box->Checked());
    // BM_CLICK is sent, so the handler has finished when the call returns and no message pumping
    // is needed.
    SendMessageW(box->Handle(), BM_CLICK, 0, 0);
    SendMessageW(box->Handle(), BM_CLICK, 0, 0);
    // The box was checked by the program first, which left no record. The clicks then turn it off
    // and on, and the handler sees the state after the toggle.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST(FormControls, RadioButtonsOfOneParentExcludeEachOther)
{
    TKitTestForm form;
    TRadioButton* local = form.Add<TRadioButton>(L"rbExistMSSQL");
    TRadioButton* fresh = form.Add<TRadioButton>(L"rbNewMSSQL");
    local->SetBounds(10, 10, 200, 24);
    fresh->SetBounds(10, 40, 200, 24);
    int clicks = 0;
    fresh->OnClick = [&] { ++clicks; };

    local->SetChecked(true);
    SendMessageW(fresh->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(fresh->Checked());
    EXPECT_FALSE(local->Checked());
    // Goes back the other way without a click, so the exclusion cannot rest on the system's
    // handling of clicks alone.
    local->SetChecked(true);
    EXPECT_FALSE(fresh->Checked()) << "checking by program unchecks the others too";
}

TEST(FormControls, ARadioGroupSpreadsItsItemsAndReportsThePickedOne)
{
    TKitTestForm form;
    TRadioGroup* group = form.Add<TRadioGroup>(L"rgbJazyk");
    group->SetBounds(10, 10, 200, 120);
    group->SetItems({L"   Čeština", L"   Slovenčina", L"   English", L"   Deutsch"});
    ASSERT_EQ(group->ItemCount(), 4);
    EXPECT_EQ(group->ItemIndex(), -1);
    for (int i = 0; i < 4; ++i) {
        RECT r;
        GetWindowRect(group->Button(i).Handle(), &r);
        // Turns the two corners of the rectangle from screen coordinates into the group's own, in
        // which the first button starts at 0.
        MapWindowPoints(nullptr, group->Handle(), reinterpret_cast<POINT*>(&r), 2);
        // A height of 120 shared by 4 items gives 30 each, so the tops are 0, 30, 60 and 90, and
        // every button has the group's full width.
        EXPECT_EQ(r.top, 30 * i);
        EXPECT_EQ(r.bottom - r.top, 30);
        EXPECT_EQ(r.right - r.left, 200);
    }
    // A button's name is the group's name, an underscore and the zero-based index.
    EXPECT_EQ(group->Button(2).Name(), L"rgbJazyk_2");

    int clicks = 0;
    group->OnClick = [&] { ++clicks; };
    group->SetItemIndex(1);
    EXPECT_EQ(clicks, 0);
    SendMessageW(group->Button(2).Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(group->ItemIndex(), 2);
    EXPECT_FALSE(group->Button(1).Checked());

    group->SetItemEnabled(0, false);
    EXPECT_FALSE(IsWindowEnabled(group->Button(0).Handle()));
    // Replacing the items resets their state: item 2 was selected and item 0 disabled, yet the new
    // list has no selection and its first button is enabled.
    group->SetItems({L"   Přednastavená", L"   Prázdná"});
    EXPECT_EQ(group->ItemCount(), 2);
    EXPECT_EQ(group->ItemIndex(), -1) << "new items start unselected";
    EXPECT_TRUE(IsWindowEnabled(group->Button(0).Handle()));
}

TEST(FormControls, AProgressBarHoldsItsPositionWithinItsRange)
{
    TKitTestForm form;
    TProgressBar* bar = form.Add<TProgressBar>(L"ProgressCopyInstall");
    bar->SetBounds(10, 10, 300, 20);
    bar->SetRange(0, 250);
    EXPECT_EQ(bar->Min(), 0);
    EXPECT_EQ(bar->Max(), 250);
    bar->SetPosition(120);
    EXPECT_EQ(bar->Position(), 120);
    // A position past the end is held at the maximum, so 400 in a range of 0 to 250 reads back as
    // 250.
    bar->SetPosition(400);
    EXPECT_EQ(bar->Position(), 250);
}

TEST(FormControls, AMemoShowsItsLinesReadOnly)
{
    TKitTestForm form;
    TMemo* memo = form.Add<TMemo>(L"Memo1");
    memo->SetBounds(10, 10, 300, 80);
    memo->SetLines({L"Kavrin Systems s.r.o.", L"Dlouhá 12", L"110 00 Praha 1"});
    EXPECT_EQ(memo->LineCount(), 3);
    // CR LF separates the lines and none follows the last, which is why three lines count as three
    // and not four.
    EXPECT_EQ(memo->Text(), L"Kavrin Systems s.r.o.\r\nDlouhá 12\r\n110 00 Praha 1");
    EXPECT_TRUE(GetWindowLongPtrW(memo->Handle(), GWL_STYLE) & ES_READONLY);
    // None of the three lines contains an x, so finding one afterwards would mean the typing got
    // through.
    Type(memo->Handle(), L"x");
    EXPECT_EQ(memo->LineCount(), 3);
    EXPECT_EQ(memo->Text().find(L'x'), std::wstring::npos);
}

TEST(FormControls, FieldsAndLabelsPaintInTheirOwnColours)
{
    TKitTestForm form;
    TEdit* edit = form.Add<TEdit>(L"edDBName");
    edit->SetFont(TFont(L"Tahoma", 13, false, RGB(0, 0, 255)));
    edit->SetColor(RGB(255, 255, 200));
    TLabel* error = form.Add<TLabel>(L"lblErrorDirVer");
    error->SetFont(TFont(L"Tahoma", 13, false, RGB(255, 0, 0)));
    TComboBox* combo = form.Add<TComboBox>(L"cmbMSSQLNetList", TComboStyle::DropDown);
    combo->SetColor(RGB(200, 255, 200));
    TMemo* memo = form.Add<TMemo>(L"Memo1");

    // The expected text colour is the one set by the control's font, or black where no font is set
    // here; the brush colour is the one that fills the background.
    struct Case {
        const char* what;
        const TControl& control;
        UINT message;
        HWND asking;
        COLORREF text, brush;
    };
    const COLORREF formColor = form.Color();
    // A read-only edit control asks with WM_CTLCOLORSTATIC, not WM_CTLCOLOREDIT, so the memo is
    // answered like a label and takes the form's colour.
    const Case cases[] = {
        {"edit", *edit, WM_CTLCOLOREDIT, edit->Handle(), RGB(0, 0, 255), RGB(255, 255, 200)},
        {"red label", *error, WM_CTLCOLORSTATIC, error->Handle(), RGB(255, 0, 0), formColor},
        {"the edit inside a combo box", *combo, WM_CTLCOLOREDIT, GetWindow(combo->Handle(), GW_CHILD), RGB(0, 0, 0),
         RGB(200, 255, 200)},
        {"read-only memo", *memo, WM_CTLCOLORSTATIC, memo->Handle(), RGB(0, 0, 0), formColor},
    };
    for (const Case& c : cases) {
        AskedColors colors = AskColors(c.control, c.message, c.asking);
        EXPECT_EQ(colors.text, c.text) << c.what;
        EXPECT_EQ(colors.brush, c.brush) << c.what;
    }
    // The background behind the characters is set apart from the brush; if the two differed, the
    // text would stand in boxes of another colour.
    EXPECT_EQ(AskColors(*edit, WM_CTLCOLOREDIT, edit->Handle()).background, RGB(255, 255, 200))
        << "an edit draws its characters on its own colour";
}
