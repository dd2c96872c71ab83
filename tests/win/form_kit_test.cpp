/*
 * Exercises the window kit on real Win32 windows: forms and controls are created, messages are
 * sent or posted to their handles, and the outcome is read back with system calls such as
 * GetWindowRect, GetPropW and WM_GETFONT. Most tests build a TSampleForm, whose bottom bar, client
 * label and nested button give alignment, fonts and modal results something to act on. The other
 * helper classes each provoke one condition: a handler that throws, a counted layout pass, a
 * window that cannot be created. The last two tests check the program's raw resources and the
 * wizard's main window.
 */
#include "base/Win32Error.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ControlName.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/LayoutBatch.h"
#include "ui/Panel.h"
#include "ui/Resource.h"
#include "ui/Style.h"
#include "wizard/FInstall.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {
class TThrowingForm : public TForm {
public:
    TThrowingForm() : TForm(L"TThrowingForm", TBorderStyle::Single) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Only WM_APP throws. The messages of creation and destruction still reach TForm, so the
        // form itself can be built and torn down.
        if (message == WM_APP) throw std::runtime_error("handler failed");
        return TForm::WindowProc(message, wParam, lParam);
    }
};

class TSampleForm : public TForm {
public:
    TSampleForm() : TForm(L"TSampleForm", TBorderStyle::Single)
    {
        SetClientSize(400, 300);
        bar = Add<TPanel>(L"pnlBar");
        // The width of 0 does not matter: bottom alignment stretches the bar over the whole client
        // width, and only the height of 50 is kept.
        bar->SetBounds(0, 0, 0, 50);
        bar->SetAlign(TAlign::Bottom);
        label = Add<TLabel>(L"lblInfo");
        label->SetCaption(L"Informace & více");
        label->SetAlign(TAlign::Client);
        // The button is a child of the bar, not of the form, so the form's font has to reach it
        // through a panel.
        button = bar->Add<TButton>(L"btnGo");
        button->SetCaption(L"&Další");
        button->SetBounds(10, 5, 100, 30);
    }
    TPanel* bar;
    TLabel* label;
    TButton* button;
};

// A panel that counts how often its parent's layout places it.
class TCountingPanel : public TPanel {
public:
    using TPanel::TPanel;
    void PlaceAt(const RECT& deviceRect) override
    {
        ++Placed;
        TPanel::PlaceAt(deviceRect);
    }
    int Placed = 0;
};

// A control of a window class that nobody registered.
class TUnregisteredControl : public TControl {
public:
    TUnregisteredControl(TWinControl* parent, std::wstring name) : TControl(parent, std::move(name))
    {
        // Creation fails inside the constructor, so the error leaves through the Add call that was
        // building the control.
        CreateChildWindow(L"NorvikNoSuchClass", 0);
    }
};

// Asks the window itself for its font, so the tests see what the control really draws with and not
// what its Font() reports.
HFONT FontOf(const TControl& control)
{
    return reinterpret_cast<HFONT>(SendMessageW(control.Handle(), WM_GETFONT, 0, 0));
}

// The property holds a global atom, not a pointer, so the text comes from the system's atom table.
// Without the property the lookup fails and the zeroed buffer gives an empty name.
std::wstring NameOf(HWND window)
{
    auto atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(GetPropW(window, kControlNameProperty)));
    wchar_t name[128] = {};
    GlobalGetAtomNameW(atom, name, 128);
    return name;
}

// A timer callback receives no pointer of the caller's, so the button travels through this
// variable. It must be set before the timer starts.
HWND buttonToClick = nullptr;

void CALLBACK ClickLater(HWND, UINT, UINT_PTR id, DWORD)
{
    // A timer repeats until it is killed, and one click is wanted. The click is posted, not sent,
    // so the modal loop handles it after this callback has returned.
    KillTimer(nullptr, id);
    PostMessageW(buttonToClick, BM_CLICK, 0, 0);
}

RECT ClientRectIn(HWND window, HWND parent)
{
    RECT r;
    GetWindowRect(window, &r);
    // A null source window means screen coordinates, and the count of 2 converts the rectangle's
    // two corners in one call.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}
}

TEST(FormKit, ErrorsInAWindowProcedureGoToTheApplicationHandler)
{
    std::string caught;
    Application().SetExceptionHandler([&](const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            caught = e.what();
        }
    });
    TThrowingForm form;
    SendMessageW(form.Handle(), WM_APP, 0, 0);
    // The handler captures a local string by reference, so it is taken away before that string
    // goes out of scope.
    Application().SetExceptionHandler(nullptr);
    EXPECT_EQ(caught, "handler failed");
}

TEST(FormKit, FormsRegisterTheirClassNameAndControlsCarryTheirNames)
{
    TSampleForm form;
    wchar_t className[64];
    GetClassNameW(form.Handle(), className, 64);
    EXPECT_STREQ(className, L"TSampleForm");
    // FindWindowW searches top-level windows by class, so a second window of this class left open
    // could be found instead.
    EXPECT_EQ(FindWindowW(L"TSampleForm", nullptr), form.Handle());
    EXPECT_EQ(NameOf(form.Handle()), L"TSampleForm");
    EXPECT_EQ(NameOf(form.button->Handle()), L"btnGo");
    EXPECT_EQ(NameOf(form.label->Handle()), L"lblInfo");
    wchar_t text[64];
    GetWindowTextW(form.button->Handle(), text, 64);
    EXPECT_STREQ(text, L"&Další");
}

TEST(FormKit, AlignedControlsFollowTheClientArea)
{
    TSampleForm form;
    RECT client;
    GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 300);
    RECT bar = ClientRectIn(form.bar->Handle(), form.Handle());
    // The client height of 300 less the bar's 50 puts its top at 250; after the resize below it is
    // 200 - 50 = 150.
    EXPECT_EQ(bar.top, 250);
    EXPECT_EQ(bar.right - bar.left, 400);

    form.SetClientSize(500, 200);
    bar = ClientRectIn(form.bar->Handle(), form.Handle());
    EXPECT_EQ(bar.top, 150);
    EXPECT_EQ(bar.right - bar.left, 500);

    form.bar->SetVisible(false);
    EXPECT_FALSE(IsWindowVisible(form.bar->Handle()));
    // A hidden control gives up its space: the client label grows from a bottom edge of 150 to the
    // full 200.
    EXPECT_EQ(form.label->Frame().bottom, 200);
}

TEST(FormKit, ModalFormEndsWithTheButtonsResultAndReenablesItsOwner)
{
    TSampleForm owner;
    owner.Show();
    TSampleForm dialog;
    dialog.button->SetModalResult(mrOk);
    bool ownerDisabledWhileModal = false;
    dialog.button->OnClick = [&] { ownerDisabledWhileModal = !IsWindowEnabled(owner.Handle()); };
    buttonToClick = dialog.button->Handle();
    // ShowModal does not return until the dialog ends, so the click is arranged beforehand. The
    // timer fires from the message loop that ShowModal runs.
    UINT_PTR timer = SetTimer(nullptr, 0, 50, ClickLater);
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    // Does nothing when the callback has already killed the timer; otherwise it stops a late click
    // on a dialog that has ended.
    KillTimer(nullptr, timer);
    EXPECT_TRUE(ownerDisabledWhileModal);
    EXPECT_TRUE(IsWindowEnabled(owner.Handle()));
    EXPECT_FALSE(IsWindowVisible(dialog.Handle()));
}

TEST(FormKit, ControlsShowTheFormsFontUnlessTheyHaveTheirOwn)
{
    TSampleForm form;
    const HFONT formFont = form.FontHandle();
    EXPECT_EQ(FontOf(*form.label), formFont);
    EXPECT_EQ(FontOf(*form.button), formFont) << "through the panel, which has no font of its own";

    form.button->SetFont(TFont(L"Segoe UI", 19));
    const HFONT buttonFont = FontOf(*form.button);
    EXPECT_NE(buttonFont, formFont);
    TButton* twin = form.bar->Add<TButton>(L"btnTwin");
    // Same face and height, other colour: a GDI font has no colour, so both buttons can share one
    // handle.
    twin->SetFont(TFont(L"Segoe UI", 19, false, RGB(200, 0, 0)));
    EXPECT_EQ(FontOf(*twin), buttonFont) << "one handle per font and DPI, whatever the colour";

    form.SetFont(TFont(L"Tahoma", 15, true));
    EXPECT_EQ(form.label->Font().Name(), L"Tahoma");
    EXPECT_EQ(FontOf(*form.label), form.FontHandle());
    EXPECT_NE(FontOf(*form.label), formFont);
    EXPECT_EQ(FontOf(*form.button), buttonFont) << "its own font stays";
    LOGFONTW shown{};
    // Reads the description back from the GDI handle, which proves that the face and the bold flag
    // reached the font itself.
    GetObjectW(FontOf(*form.label), sizeof shown, &shown);
    EXPECT_STREQ(shown.lfFaceName, L"Tahoma");
    EXPECT_EQ(shown.lfWeight, FW_BOLD);
}

TEST(FormKit, ABatchOfChangesIsLaidOutOnce)
{
    TSampleForm form;
    auto* counted = form.Add<TCountingPanel>(L"pnlCounted");
    counted->SetBounds(0, 0, 0, 40);
    counted->SetAlign(TAlign::Top);
    // The setters above have already laid the form out, so the count starts again here.
    counted->Placed = 0;
    {
        TLayoutBatch batch(form);
        form.bar->SetBounds(0, 0, 0, 60);
        form.bar->SetMargins(2, 2, 2, 2);
        counted->SetBounds(0, 0, 0, 50);
        form.label->SetMargins(4, 4, 4, 4);
        EXPECT_EQ(counted->Placed, 0);
    }
    // Four changes were made in the batch, yet the panel was placed once, when the batch went out
    // of scope.
    EXPECT_EQ(counted->Placed, 1);
    EXPECT_EQ(ClientRectIn(counted->Handle(), form.Handle()).bottom, 50);
    // The bar's height of 60 and its bottom margin of 2 are both taken from 300, which leaves 238.
    EXPECT_EQ(ClientRectIn(form.bar->Handle(), form.Handle()).top, 300 - 60 - 2);

    counted->Placed = 0;
    form.bar->SetMargins(0, 0, 0, 0);
    form.label->SetMargins(0, 0, 0, 0);
    EXPECT_EQ(counted->Placed, 2) << "without a batch, every change lays the form out";
}

TEST(FormKit, AWindowThatCannotBeMadeRaisesTheSystemsText)
{
    TSampleForm form;
    try {
        form.Add<TUnregisteredControl>(L"ctlMissing");
        FAIL() << "no error was raised";
    } catch (const Win32Error& error) {
        // Windows and Wine name the missing class with different codes.
        EXPECT_NE(error.Code(), 0ul);
        // The expected text is built from the code that was caught, so the test holds whichever
        // code the system reports.
        EXPECT_EQ(error.Message(), L"CreateWindowEx NorvikNoSuchClass: " + SystemErrorText(error.Code()));
    }
}

TEST(ProgramResources, CarryTheStyleAndTheIcon)
{
    auto style = ReadRawResource(L"NORVIKSETUPWHITE");
    ASSERT_TRUE(style);
    EXPECT_TRUE(ApplyStyleResource(L"NORVIKSETUPWHITE"));
    EXPECT_EQ(CurrentStyle().window, 0xFFFFFFu);
    EXPECT_FALSE(ApplyStyleResource(L"NOSUCHSTYLE"));

    HICON icon = LoadIconFromRawResource(L"IcoNv", 32);
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
    EXPECT_EQ(bitmap.bmWidth, 32);
    // GetIconInfo hands out copies of both bitmaps, which the caller must delete apart from the
    // icon.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
    EXPECT_EQ(LoadIconFromRawResource(L"NOSUCHICON", 32), nullptr);
}

TEST(WizardFrame, IsTheTFInstallWindowWithItsCaptionAndHeight)
{
    TFInstall wizard;
    wchar_t className[32], caption[64];
    GetClassNameW(wizard.Handle(), className, 32);
    GetWindowTextW(wizard.Handle(), caption, 64);
    EXPECT_STREQ(className, L"TFInstall");
    EXPECT_STREQ(caption, L"Instalace software NORVIK");
    RECT client;
    GetClientRect(wizard.Handle(), &client);
    EXPECT_EQ(client.right, 764);
    // The width is checked on the client area, but the height on the whole window with its caption
    // and frame.
    EXPECT_EQ(wizard.OuterSize().cy, 782);
    EXPECT_TRUE(GetWindowLongPtrW(wizard.Handle(), GWL_STYLE) & WS_MINIMIZEBOX);
    EXPECT_FALSE(GetWindowLongPtrW(wizard.Handle(), GWL_STYLE) & WS_MAXIMIZEBOX);
}
