/*
 * Opens the program's input box and the system's save and folder dialogs, operates them as a user
 * would, and checks what each hands back. Every test gives WhileWindowOpen a window class and two
 * callables: one acts on the window once it is open, the other makes the call that opens it. Both
 * write into locals of the test, which are compared only after WhileWindowOpen returns. The action
 * has to close the window, because the opening call does not return before that.
 */
#include "base/TempFolder.h"
#include "base/text/Messages.h"
#include "support/ModalProbe.h"
#include "support/WindowProbe.h"
#include "ui/Application.h"
#include "ui/DirectoryDialog.h"
#include "ui/InputBox.h"
#include "ui/SaveDialog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {
// The buffer starts zeroed, so a window without text gives an empty string; text beyond 511
// characters is cut.
std::wstring TextOf(HWND window)
{
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

// Goes through the direct children only. Each control's name is looked up through a global atom
// kept as a window property. A child without the property yields atom 0, its name stays empty and
// it matches no real name. Nothing found gives nullptr.
HWND ChildNamed(HWND form, const wchar_t* name)
{
    HWND found = nullptr;
    for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // The property value is the atom itself and not a pointer, hence the casts down to its low
        // word.
        auto atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(GetPropW(child, L"NorvikControlName")));
        wchar_t childName[64] = {};
        GlobalGetAtomNameW(atom, childName, 64);
        if (std::wstring(childName) == name) found = child;
    }
    return found;
}

// A folder whose name has blanks and letters outside ASCII, made afresh.
std::wstring FreshFolder(const wchar_t* name)
{
    // The name is appended as it is, so the temporary folder's path has to end in a backslash.
    std::wstring folder = TempFolderPath() + name;
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// Types the name into the system file dialog's name field and confirms it.
void ConfirmName(HWND dialog, const std::wstring& name)
{
    HWND field = FindVisibleChild(dialog, L"Edit");
    // ASSERT_NE needs a function that returns void, which is why this helper hands nothing back.
    ASSERT_NE(field, nullptr);
    SetWindowTextW(field, name.c_str());
    // Posted, not sent: the callback returns first, and the dialog handles its OK button in its
    // own message loop.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}
}

TEST(InputBox, GivesTheTypedTextOnConfirmAndNothingOnCancel)
{
    Application().Initialize();
    // An empty optional stands for a cancelled box, which is different from a confirmed empty
    // text.
    struct Case {
        const char* what;
        std::function<void(HWND box, HWND edit)> act;
        std::optional<std::wstring> answer;
    };
    // The OK row leaves the field alone and so expects the proposed text. The Escape row types
    // first, to show that typed text is dropped on cancel.
    const Case cases[] = {
        {"Enter", [](HWND, HWND edit) { SetWindowTextW(edit, L"SRV\\SQL2019"); PressKey(edit, VK_RETURN); },
         L"SRV\\SQL2019"},
        {"OK", [](HWND box, HWND) { PostMessageW(ChildNamed(box, L"btnOK"), BM_CLICK, 0, 0); }, L"proposed"},
        {"Escape", [](HWND, HWND edit) { SetWindowTextW(edit, L"typed"); PressKey(edit, VK_ESCAPE); }, std::nullopt},
        {"Cancel", [](HWND box, HWND) { PostMessageW(ChildNamed(box, L"btnCancel"), BM_CLICK, 0, 0); }, std::nullopt},
        {"Enter on Cancel",
         [](HWND box, HWND) {
             HWND cancel = ChildNamed(box, L"btnCancel");
             // With the focus on Cancel, Enter has to press that button and not the default one.
             SetFocus(cancel);
             PressKey(cancel, VK_RETURN);
         },
         std::nullopt},
        {"close box", [](HWND box, HWND) { PostMessageW(box, WM_CLOSE, 0, 0); }, std::nullopt},
    };
    for (const Case& c : cases) {
        std::wstring caption, prompt, proposed;
        bool editFocused = false;
        std::optional<std::wstring> answer;
        WhileWindowOpen(L"TFInputBox", [&](HWND box) {
            caption = TextOf(box);
            prompt = TextOf(ChildNamed(box, L"lblPrompt"));
            HWND edit = ChildNamed(box, L"edValue");
            proposed = TextOf(edit);
            editFocused = GetFocus() == edit;
            // The action comes last because it closes the box; the texts and the focus must be
            // read before.
            c.act(box, edit);
        }, [&] { answer = InputBox(L"Jméno Microsoft SQL Serveru ve Vaší síti", L"Jméno serveru: ", L"proposed"); });
        EXPECT_EQ(answer, c.answer) << c.what;
        EXPECT_EQ(caption, L"Jméno Microsoft SQL Serveru ve Vaší síti") << c.what;
        EXPECT_EQ(prompt, L"Jméno serveru: ") << c.what;
        EXPECT_EQ(proposed, L"proposed") << c.what;
        EXPECT_TRUE(editFocused) << c.what;
    }
}

TEST(InputBox, ItsButtonsSpeakTheUsersLanguage)
{
    // The language index is a number, so it is printed as int in the failure text; as a uint8_t it
    // would come out as a character.
    const struct {
        std::uint8_t language;
        const wchar_t* cancel;
    } cases[] = {{langCzech, L"Storno"}, {langEnglish, L"Cancel"}, {langGerman, L"Abbrechen"}, {langSlovak, L"Zrušiť"}};
    for (const auto& c : cases) {
        SetLanguageIndex(c.language);
        std::wstring ok, cancel;
        WhileWindowOpen(L"TFInputBox", [&](HWND box) {
            ok = TextOf(ChildNamed(box, L"btnOK"));
            cancel = TextOf(ChildNamed(box, L"btnCancel"));
            PostMessageW(box, WM_CLOSE, 0, 0);
        }, [] { InputBox(L"Jméno Microsoft SQL Serveru ve Vaší síti", L"Jméno serveru: ", L""); });
        EXPECT_EQ(ok, L"OK") << int(c.language);
        EXPECT_EQ(cancel, c.cancel) << int(c.language);
    }
    // The language is global state and would carry over into the tests that follow.
    SetLanguageIndex(langCzech);
}

TEST(SaveDialog, GivesTheConfirmedPathWithTheDefaultExtension)
{
    const std::wstring folder = FreshFolder(L"Uložené protokoly");
    TSaveDialog dialog;
    dialog.Filter = L"Protokol (*.log)|*.log|Všechny soubory|*.*";
    dialog.DefaultExt = L"log";
    dialog.Title = L"Uložit protokol";
    std::wstring title;
    bool confirmed = false;
    WhileWindowOpen(L"#32770", [&](HWND box) {
        title = TextOf(box);
        // The name is typed without an extension; "instalace 1" has to come back as "instalace
        // 1.log".
        ConfirmName(box, folder + L"\\instalace 1");
    }, [&] { confirmed = dialog.Execute(nullptr); });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(title, L"Uložit protokol");
    EXPECT_EQ(dialog.FileName, folder + L"\\instalace 1.log");
    // RemoveDirectoryW removes only an empty folder, which fits here because the test writes no
    // file under the confirmed name.
    RemoveDirectoryW(folder.c_str());
}

TEST(SaveDialog, CancelKeepsTheProposedName)
{
    TSaveDialog dialog;
    dialog.FileName = L"NorvikInstall.log";
    // Starts as true, so that only an Execute that really returns false passes.
    bool confirmed = true;
    WhileWindowOpen(L"#32770", [](HWND box) { PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); },
                    [&] { confirmed = dialog.Execute(nullptr); });
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(dialog.FileName, L"NorvikInstall.log");
}

TEST(DirectoryDialog, GivesTheConfirmedFolderUnchanged)
{
    const std::wstring folder = FreshFolder(L"Cílová složka Norvik");
    TDirectoryDialogNv dialog;
    dialog.Title = L"Vyberte adresář";
    std::wstring title;
    bool confirmed = false;
    WhileWindowOpen(L"#32770", [&](HWND box) {
        title = TextOf(box);
        // The whole path is typed, and DirName must equal it exactly, with no backslash added at
        // the end.
        ConfirmName(box, folder);
    }, [&] { confirmed = dialog.Execute(); });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(title, L"Vyberte adresář");
    EXPECT_EQ(dialog.DirName, folder);
    RemoveDirectoryW(folder.c_str());
}

TEST(DirectoryDialog, CancelLeavesTheFolderAsItWas)
{
    TDirectoryDialogNv dialog;
    dialog.DirName = L"C:\\Norvik";
    bool confirmed = true;
    WhileWindowOpen(L"#32770", [](HWND box) { PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); },
                    [&] { confirmed = dialog.Execute(); });
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(dialog.DirName, L"C:\\Norvik");
}
