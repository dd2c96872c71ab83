/*
 * Shows the dialog for a run that ended early, with a message area on the left and a column of
 * buttons for viewing, printing, mailing and saving the log. The constructor creates, places and
 * wires the controls, while OnShow sets their captions, so these follow the language in force when
 * the dialog opens. Printing, mailing and saving each fetch the log lines anew, and get an empty
 * list when there is no InstallLog.
 */
#include "wizard/FInstallErrDlg.h"

#include "base/ProcessState.h"
#include "base/text/Messages.h"
#include "log/InstallLog.h"
#include "log/LogFile.h"
#include "setupdat/SetupDat.h"
#include "ui/Application.h"
#include "ui/LayoutBatch.h"
#include "ui/MessageDlg.h"
#include "wizard/LogPrint.h"
#include "wizard/SupportMailSend.h"

namespace {
constexpr int kClientWidth = 519;
constexpr int kClientHeight = 313;
constexpr int kMargin = 8;
constexpr int kButtonWidth = 169;
constexpr int kButtonHeight = 35;
constexpr int kButtonPitch = kButtonHeight + 8;
// 519 - 8 - 169 = 342.
constexpr int kColumnLeft = kClientWidth - kMargin - kButtonWidth;
// One margin at the left edge and one before the buttons: 342 - 16 = 326.
constexpr int kTextWidth = kColumnLeft - 2 * kMargin;
constexpr int kHeadingHeight = 18;
constexpr int kNoteTop = kMargin + kHeadingHeight + 4;
constexpr int kNoteHeight = 32;
// The note starts at 8 + 18 + 4 = 30, so the text area starts at 30 + 32 + 6 = 68.
constexpr int kMemoTop = kNoteTop + kNoteHeight + 6;

std::vector<std::wstring> LogLines()
{
    return InstallLog ? InstallLog->Log() : std::vector<std::wstring>{};
}

std::wstring TechSupport()
{
    return SetupDat ? SetupDat->TechSupport : std::wstring();
}

void CentreText(TLabel& label)
{
    // The type bits hold one number, not separate flags, so the old type is cleared first. Adding
    // SS_CENTER (1) to SS_RIGHT (2) would give 3, which is SS_ICON.
    const LONG_PTR style = GetWindowLongPtrW(label.Handle(), GWL_STYLE) & ~SS_TYPEMASK;
    SetWindowLongPtrW(label.Handle(), GWL_STYLE, style | SS_CENTER);
}
}

TFInstallErrDlg::TFInstallErrDlg() : TForm(L"TFInstallErrDlg", TBorderStyle::Single)
{
    // The same in every language.
    SetCaption(L"Předčasné ukončení aplikace");
    SetFont(TFont(L"Tahoma", 11));
    SetClientSize(kClientWidth, kClientHeight);
    {
        TLayoutBatch batch(*this);
        lblTextZpravy = Add<TLabel>(L"lblTextZpravy");
        lblTextZpravy->SetFont(TFont(L"Tahoma", 11, true));
        lblTextZpravy->SetBounds(kMargin, kMargin, kTextWidth, kHeadingHeight);
        CentreText(*lblTextZpravy);
        lblPozn = Add<TLabel>(L"lblPozn");
        lblPozn->SetWordWrap(true);
        lblPozn->SetBounds(kMargin, kNoteTop, kTextWidth, kNoteHeight);
        CentreText(*lblPozn);
        mmoEmailText = Add<TTextArea>(L"mmoEmailText");
        // The text area fills the rest of the height down to the bottom margin: 313 - 8 - 68 =
        // 237.
        mmoEmailText->SetBounds(kMargin, kMemoTop, kTextWidth, kClientHeight - kMargin - kMemoTop);

        btnViewLog = AddColumnButton(L"btnViewLog", kMargin);
        btnPrintLog = AddColumnButton(L"btnPrintLog", kMargin + kButtonPitch);
        btnSendLog = AddColumnButton(L"btnSendLog", kMargin + 2 * kButtonPitch);
        btnSaveLog = AddColumnButton(L"btnSaveLog", kMargin + 3 * kButtonPitch);
        // Placed from the bottom edge, at 313 - 8 - 35 = 270, apart from the four log buttons at
        // 8, 51, 94 and 137.
        btnOK = AddColumnButton(L"btnOK", kClientHeight - kMargin - kButtonHeight);
        btnOK->SetModalResult(mrOk);
    }
    btnViewLog->OnClick = [this] { btnViewLogClick(); };
    btnPrintLog->OnClick = [this] { btnPrintLogClick(); };
    btnSendLog->OnClick = [this] { btnSendLogClick(); };
    btnSaveLog->OnClick = [this] { btnSaveLogClick(); };

    mmoEmailText->SetText(L"");
    // Created once and shown again by each click on btnViewLog.
    FInstalllogView = std::make_unique<TFInstalllogView>();
}

TButton* TFInstallErrDlg::AddColumnButton(const wchar_t* name, int top)
{
    TButton* button = Add<TButton>(name);
    button->SetBounds(kColumnLeft, top, kButtonWidth, kButtonHeight);
    return button;
}

void TFInstallErrDlg::OnShow()
{
    btnViewLog->SetCaption(Text(msgViewLog));
    btnPrintLog->SetCaption(Text(msgPrintLog));
    btnSendLog->SetCaption(Text(msgSendLog));
    btnSaveLog->SetCaption(Text(msgSaveLog));
    btnOK->SetCaption(Text(msgOk));
    lblTextZpravy->SetCaption(Text(msgMailText));
    lblPozn->SetCaption(Text(msgLogAttachedNote));
    btnSendLog->SetEnabled(!TechSupport().empty());
}

void TFInstallErrDlg::btnViewLogClick()
{
    FInstalllogView->ShowModal();
}

void TFInstallErrDlg::btnPrintLogClick()
{
    if (!PrintLog(LogLines(), Handle())) ShowError(Text(msgNoPrinter));
}

void TFInstallErrDlg::btnSaveLogClick()
{
    // The destructor returns the focus to the dialog on leaving the method, also after a cancelled
    // file choice.
    struct TFocusBack {
        HWND dialog;
        ~TFocusBack() { SetFocus(dialog); }
    } focusBack{Handle()};
    if (SaveDialog1.Execute(Handle())) WriteLogFile(SaveDialog1.FileName, LogLines());
}

void TFInstallErrDlg::btnSendLogClick()
{
    // The button is disabled without an address, but the address is read anew at the click.
    if (TechSupport().empty()) return;
    const TSupportMail mail = BuildSupportMail(mmoEmailText->Text(), LogLines(), TechSupport(),
                                               Text(msgInstallErrorSubject));
    TForm* mainForm = Application().MainForm();
    SendSupportMail(mail, mainForm ? mainForm->Handle() : nullptr);
}
