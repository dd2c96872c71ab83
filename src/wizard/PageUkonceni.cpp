// The finish page: success, the maker's contacts, shortcuts and the start of the program.
#include "log/InstallLog.h"
#include "ui/Application.h"
#include "ui/CheckBox.h"
#include "ui/Label.h"
#include "ui/Memo.h"
#include "wizard/FInstall.h"
#include "wizard/MakerContacts.h"
#include "wizard/WizardRows.h"

#include <shellapi.h>

namespace {
// One column, 656 pixels wide; the rows close up when the window is lower than its design.
const TControlRow rows[] = {
    {L"Label1", TControlKind::Label, L"tsUkonceni", {64, 32, 720, 72}, TAlign::None, noCaptionKey},
    {L"Memo1", TControlKind::Memo, L"tsUkonceni", {64, 84, 720, 150}, TAlign::None, noCaptionKey},
    {L"pnlHotEmail", TControlKind::Panel, L"tsUkonceni", {64, 162, 720, 186}, TAlign::None, noCaptionKey},
    {L"labHotEmail", TControlKind::Label, L"pnlHotEmail", {0, 0, 145, 24}, TAlign::Left, msgHotlineMail},
    {L"Label6", TControlKind::Label, L"pnlHotEmail", {}, TAlign::Client, noCaptionKey},
    {L"pnlHotTelefon", TControlKind::Panel, L"tsUkonceni", {64, 190, 720, 214}, TAlign::None, noCaptionKey},
    {L"labHotTelefon", TControlKind::Label, L"pnlHotTelefon", {0, 0, 145, 24}, TAlign::Left, msgHotlinePhone},
    {L"Label4", TControlKind::Label, L"pnlHotTelefon", {}, TAlign::Client, noCaptionKey},
    {L"pnlPrirucka", TControlKind::Panel, L"tsUkonceni", {64, 218, 720, 242}, TAlign::None, noCaptionKey},
    {L"labPrirucka", TControlKind::Label, L"pnlPrirucka", {0, 0, 145, 24}, TAlign::Left, msgManual},
    {L"Label11", TControlKind::Label, L"pnlPrirucka", {}, TAlign::Client, noCaptionKey},
    {L"pnlZalostDB", TControlKind::Panel, L"tsUkonceni", {64, 246, 720, 270}, TAlign::None, noCaptionKey},
    {L"labZalostDB", TControlKind::Label, L"pnlZalostDB", {0, 0, 145, 24}, TAlign::Left, msgKnowledgeBase},
    {L"Label9", TControlKind::Label, L"pnlZalostDB", {}, TAlign::Client, noCaptionKey},
    {L"pnlWeb", TControlKind::Panel, L"tsUkonceni", {64, 274, 720, 298}, TAlign::None, noCaptionKey},
    {L"labWeb", TControlKind::Label, L"pnlWeb", {0, 0, 145, 24}, TAlign::Left, msgWeb},
    {L"Label13", TControlKind::Label, L"pnlWeb", {}, TAlign::Client, noCaptionKey},
    {L"chkPlocha", TControlKind::CheckBox, L"tsUkonceni", {64, 326, 720, 354}, TAlign::None, msgShortcutDesktop},
    {L"chkStartMenu", TControlKind::CheckBox, L"tsUkonceni", {64, 362, 720, 390}, TAlign::None, msgShortcutStartMenu},
    {L"chkRunNorvik", TControlKind::CheckBox, L"tsUkonceni", {64, 398, 720, 426}, TAlign::None, msgRunAfterInstall},
};
}

std::span<const TControlRow> tsUkonceniRows()
{
    return rows;
}

void TFInstall::FillContacts()
{
    // The whole array is passed by its two ends, so a line added to the address needs no change
    // here.
    Control<TMemo>(L"Memo1").SetLines({std::begin(MakerContacts::Address), std::end(MakerContacts::Address)});
    Control<TLabel>(L"Label6").SetCaption(MakerContacts::SupportMail);
    Control<TLabel>(L"Label4").SetCaption(MakerContacts::SupportPhone);
    Control<TLabel>(L"Label11").SetCaption(MakerContacts::ManualUrl);
    Control<TLabel>(L"Label9").SetCaption(MakerContacts::KnowledgeBaseUrl);
    Control<TLabel>(L"Label13").SetCaption(MakerContacts::WebUrl);
    // A shared system cursor: one handle serves all the links, and it must not be destroyed.
    const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    // Label4, the phone number, is left out and stays plain text without a hand cursor or a click.
    for (const wchar_t* link : {L"Label6", L"Label11", L"Label9", L"Label13"}) {
        auto& label = Control<TLabel>(link);
        label.SetCursor(hand);
        // The lambda copies the pointer, not the loop variable. That pointer leads to a string
        // literal, which outlives the loop, so a later click still finds its label.
        label.OnClick = [this, link] {
            // The caption is read at the click, so what opens is what the label shows at that
            // moment. The name is compared below as a std::wstring, because two equal literals
            // need not share one address.
            const std::wstring text = Control<TLabel>(link).Caption();
            // The blank after the colon is how the mail link has always been formed.
            OpenLink(std::wstring(link) == L"Label6" ? L"mailto: " + text : text);
        };
    }
}

void TFInstall::tsUkonceniShow()
{
    LogProcedure log(L"tsUkonceniShow");
    Language();
    ShowButtons(tsUkonceni, 0);
    ShowOnScreen();
    AktivujControl(tsUkonceni);
}

// The shortcuts and the start of the installed program belong to the engine,
// which the application hands in as the Finish hook; the application ends in every case.
void TFInstall::FinishInstallation()
{
    // Runs first, while the form and its check boxes still exist, since the hook receives the form
    // itself. No result is looked at, so the steps below follow whatever it did.
    if (hooks_.Finish) hooks_.Finish(*this);
    // Set before Close, so that code run by the closing already finds it true.
    UkonceniInstall = true;
    Application().Terminate();
    Close();
}

void TFInstall::OpenLink(const std::wstring& target)
{
    // The target may be a web address or a mailto link; the shell picks the program registered for
    // it. The return value is dropped, so a target that cannot be opened gives the user no message
    // from here.
    ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_HIDE);
}

void TFInstall::OpenMakerWebSite()
{
    // Takes the address from the constant and not from Label13, so it does not depend on
    // FillContacts having run. Unlike OpenLink, it names this form as the owner of any message the
    // shell shows.
    ShellExecuteW(Handle(), L"open", MakerContacts::WebUrl, nullptr, nullptr, SW_SHOWNORMAL);
}
