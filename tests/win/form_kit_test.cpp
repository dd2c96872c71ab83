#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ControlName.h"
#include "ui/Form.h"
#include "ui/Label.h"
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
        bar->SetBounds(0, 0, 0, 50);
        bar->SetAlign(TAlign::Bottom);
        label = Add<TLabel>(L"lblInfo");
        label->SetCaption(L"Informace & více");
        label->SetAlign(TAlign::Client);
        button = bar->Add<TButton>(L"btnGo");
        button->SetCaption(L"&Další");
        button->SetBounds(10, 5, 100, 30);
    }
    TPanel* bar;
    TLabel* label;
    TButton* button;
};

std::wstring NameOf(HWND window)
{
    auto atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(GetPropW(window, kControlNameProperty)));
    wchar_t name[128] = {};
    GlobalGetAtomNameW(atom, name, 128);
    return name;
}

HWND buttonToClick = nullptr;

void CALLBACK ClickLater(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    PostMessageW(buttonToClick, BM_CLICK, 0, 0);
}

RECT ClientRectIn(HWND window, HWND parent)
{
    RECT r;
    GetWindowRect(window, &r);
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
    Application().SetExceptionHandler(nullptr);
    EXPECT_EQ(caught, "handler failed");
}

TEST(FormKit, FormsRegisterTheirClassNameAndControlsCarryTheirNames)
{
    TSampleForm form;
    wchar_t className[64];
    GetClassNameW(form.Handle(), className, 64);
    EXPECT_STREQ(className, L"TSampleForm");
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
    EXPECT_EQ(bar.top, 250);
    EXPECT_EQ(bar.right - bar.left, 400);

    form.SetClientSize(500, 200);
    bar = ClientRectIn(form.bar->Handle(), form.Handle());
    EXPECT_EQ(bar.top, 150);
    EXPECT_EQ(bar.right - bar.left, 500);

    form.bar->SetVisible(false);
    EXPECT_FALSE(IsWindowVisible(form.bar->Handle()));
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
    UINT_PTR timer = SetTimer(nullptr, 0, 50, ClickLater);
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    KillTimer(nullptr, timer);
    EXPECT_TRUE(ownerDisabledWhileModal);
    EXPECT_TRUE(IsWindowEnabled(owner.Handle()));
    EXPECT_FALSE(IsWindowVisible(dialog.Handle()));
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
    EXPECT_EQ(wizard.OuterSize().cy, 782);
    EXPECT_TRUE(GetWindowLongPtrW(wizard.Handle(), GWL_STYLE) & WS_MINIMIZEBOX);
    EXPECT_FALSE(GetWindowLongPtrW(wizard.Handle(), GWL_STYLE) & WS_MAXIMIZEBOX);
}
