#include "support/KitTestForm.h"
#include "support/ModalProbe.h"
#include "ui/Application.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/MessageDlg.h"

#include <gtest/gtest.h>
#include <oleacc.h>

#include <string>

namespace {
// What a screen reader hears for a window: its accessible object's name.
std::wstring AccessibleName(HWND window)
{
    IAccessible* accessible = nullptr;
    // x86-64 MinGW's oleacc import library resolves IID_IAccessible to an import
    // thunk rather than the GUID, so the compiler's copy of the GUID is used.
    if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&accessible))))
        return L"(no accessible object)";
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::wstring result = SUCCEEDED(accessible->get_accName(self, &name)) && name ? name : L"";
    SysFreeString(name);
    accessible->Release();
    return result;
}
}

TEST(AccessibleNames, ButtonsAndTextsOfTheMessageBoxAreAnnouncedByTheirCaptions)
{
    CoInitialize(nullptr);
    Application().Initialize();
    std::wstring yes, no, text;
    WhileModal([&](TFMessage& box) {
        yes = AccessibleName(box.OKBtn->Handle());
        no = AccessibleName(box.CancelBtn->Handle());
        text = AccessibleName(box.lbZprava->Handle());
        PostMessageW(box.OKBtn->Handle(), BM_CLICK, 0, 0);
    }, [] { ShowQuestion(L"Pokračovat"); });
    CoUninitialize();
    EXPECT_EQ(yes, L"Ano");
    EXPECT_EQ(no, L"Ne");
    EXPECT_EQ(text, L"Pokračovat ? ");
}

TEST(AccessibleNames, EditsAndComboBoxesAreAnnouncedByTheirLabels)
{
    CoInitialize(nullptr);
    TKitTestForm form;
    // The fields come first, so only naming them moves the labels to where screen readers look.
    TEdit* folder = form.Add<TEdit>(L"edDir");
    TComboBox* servers = form.Add<TComboBox>(L"cmbSQLServers");
    TLabel* folderLabel = form.Add<TLabel>(L"lblInstallDirectory");
    TLabel* serversLabel = form.Add<TLabel>(L"lblLocalMSSQL");
    folder->SetText(L"C:\\Norvik");
    folderLabel->SetCaption(L"Instalační adresář");
    folderLabel->SetFocusControl(*folder);
    serversLabel->SetFocusControl(*servers);
    // A change of language re-captions the label after it was bound.
    serversLabel->SetCaption(L"Choose an existing Microsoft SQL Server & database");
    const std::wstring folderName = AccessibleName(folder->Handle());
    const std::wstring serversName = AccessibleName(servers->Handle());
    CoUninitialize();
    EXPECT_EQ(folderName, L"Instalační adresář");
    EXPECT_EQ(serversName, L"Choose an existing Microsoft SQL Server & database");
}
