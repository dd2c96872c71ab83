/*
 * Drives the installer's failure dialog and its log viewer as real windows, then checks the texts,
 * the button states, the scroll position, the saved file and the message shown when no printer
 * exists. The fixture points the process-wide InstallLog and SetupDat at its own members, so a
 * test changes those members and sees the effect through the dialog's Show, Hide and Click. The
 * two plain tests at the end work without the fixture, and the printing one sets and clears
 * InstallLog itself. The language index is process-wide as well and has to be put back after a
 * test changes it.
 */
#include "base/ProcessState.h"
#include "base/TempFolder.h"
#include "base/TextConvert.h"
#include "base/text/Messages.h"
#include "log/InstallLog.h"
#include "log/LogFile.h"
#include "setupdat/SetupDat.h"
#include "support/ModalProbe.h"
#include "support/TestFiles.h"
#include "support/WindowProbe.h"
#include "ui/Dpi.h"
#include "wizard/FInstallErrDlg.h"

#include <gtest/gtest.h>


namespace {
// The process-wide log and description of one test, gone again after it.
class ErrorReportDialog : public testing::Test {
protected:
    void SetUp() override
    {
        // The pointers borrow the fixture's members. googletest builds a new fixture for each
        // test, so entries never carry over from one test to the next.
        InstallLog = &log;
        SetupDat = &setupDat;
    }
    // Runs after the test body, whose dialog is gone by then, and before the members are
    // destroyed, so the pointers never outlive what they point to.
    void TearDown() override
    {
        InstallLog = nullptr;
        SetupDat = nullptr;
        // The first test leaves the index at 1, while tests after it expect Czech texts.
        SetLanguageIndex(0);
    }

    TInstallLog log;
    TSetupDat setupDat;
};

// Gives the bytes a saved log should have: CR LF after each entry, the last included, converted to
// ANSI in one go. Entries "a" and "b" give "a\r\nb\r\n", and an empty log gives an empty string.
std::string LogFileBytes(const TInstallLog& log)
{
    std::wstring text;
    for (const std::wstring& line : log.Log()) text += line + L"\r\n";
    return ToAnsi(text);
}

// Types the name into the system file dialog's name field and confirms it.
void ConfirmName(HWND dialog, const std::wstring& name)
{
    HWND field = FindVisibleChild(dialog, L"Edit");
    // A fatal assertion in a helper leaves just the helper, so the calling test would carry on.
    ASSERT_NE(field, nullptr);
    SetWindowTextW(field, name.c_str());
    // Posted, not sent, so this returns before the dialog acts on the OK and closes.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}
}

TEST_F(ErrorReportDialog, TakesItsTextsFromTheLanguageEachTimeItShows)
{
    TFInstallErrDlg dialog;
    dialog.Show();
    EXPECT_EQ(dialog.Caption(), L"Předčasné ukončení aplikace");
    EXPECT_EQ(dialog.btnViewLog->Caption(), L"Zobrazit log");
    EXPECT_EQ(dialog.btnPrintLog->Caption(), L"Vytisknout log");
    EXPECT_EQ(dialog.btnSendLog->Caption(), L"Odeslat log na mail");
    EXPECT_EQ(dialog.btnSaveLog->Caption(), L"Uložit log");
    EXPECT_EQ(dialog.lblTextZpravy->Caption(), L"Text zprávy odeslané na mail");
    EXPECT_EQ(dialog.lblPozn->Caption(), L"(Instalačni logfile bude automaticky do mailu přidán při odeslání)");
    EXPECT_EQ(dialog.mmoEmailText->Text(), L"");
    dialog.Hide();

    // One dialog object is shown in both languages, which proves the texts are set on showing and
    // not just on construction. The window caption is the same Czech text in both.
    SetLanguageIndex(1);
    dialog.Show();
    EXPECT_EQ(dialog.Caption(), L"Předčasné ukončení aplikace");
    EXPECT_EQ(dialog.btnSendLog->Caption(), L"Send log on email");
    EXPECT_EQ(dialog.lblPozn->Caption(), L"Installation log file will be automatically added when sending mail");
    EXPECT_EQ(dialog.btnOK->Caption(), L"OK");
}

TEST_F(ErrorReportDialog, OffersTheMailOnlyWithASupportAddress)
{
    TFInstallErrDlg dialog;
    dialog.Show();
    EXPECT_FALSE(dialog.btnSendLog->Enabled());
    dialog.Hide();
    // The address arrives while the dialog is hidden, so the button's state has to be worked out
    // again by the second Show.
    setupDat.TechSupport = L"podpora@example.cz";
    dialog.Show();
    EXPECT_TRUE(dialog.btnSendLog->Enabled());
}

TEST_F(ErrorReportDialog, TheViewerShowsTheLogAsItIsWhenShownAgain)
{
    TFInstallErrDlg dialog;
    log.Add(L"první řádek");
    TFInstalllogView& viewer = *dialog.FInstalllogView;
    viewer.Show();
    const std::wstring first = viewer.Memo1->Text();
    EXPECT_NE(first.find(L"první řádek"), std::wstring::npos);
    viewer.Hide();

    log.AddError(L"napsáno mezitím");
    viewer.Show();
    const std::wstring second = viewer.Memo1->Text();
    // The earlier text must still be there unchanged as the beginning; the new entry is then
    // searched for behind it.
    EXPECT_EQ(second.substr(0, first.size()), first);
    EXPECT_NE(second.find(L"napsáno mezitím", first.size()), std::wstring::npos);
}

TEST_F(ErrorReportDialog, TheViewerOpensAtTheLastLineWithTheCaretAfterIt)
{
    TFInstallErrDlg dialog;
    // Enough lines to overflow the memo, so that its first visible line can be above 0.
    for (int i = 0; i < 300; ++i) log.Add(L"řádek " + std::to_wstring(i));
    log.AddError(L"poslední chyba");
    TFInstalllogView& viewer = *dialog.FInstalllogView;
    HWND memo = viewer.Memo1->Handle();
    // The second pass starts from a memo scrolled to the top and a log that has grown by one
    // entry.
    for (int shown = 0; shown < 2; ++shown) {
        viewer.Show();
        const int lines = int(SendMessageW(memo, EM_GETLINECOUNT, 0, 0));
        const int first = int(SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0));
        RECT area;
        SendMessageW(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
        // Asks which character lies just inside the bottom left corner of the text area. The high
        // word of the answer is its zero-based line number.
        const LRESULT lastShown = SendMessageW(memo, EM_CHARFROMPOS, 0, MAKELPARAM(area.left + 1, area.bottom - 2));
        EXPECT_GT(first, 0) << "scrolled";
        // With 302 lines the last index is 301, so 300 and 301 both pass; one line of slack is
        // allowed at the bottom.
        EXPECT_GE(HIWORD(lastShown), lines - 2) << "the last lines are in view";
        DWORD start = 0, end = 0;
        // An empty selection whose two ends equal the text length means the caret stands after the
        // last character.
        SendMessageW(memo, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        const DWORD length = DWORD(GetWindowTextLengthW(memo));
        EXPECT_EQ(start, length);
        EXPECT_EQ(end, length);
        viewer.Hide();
        // Shown again, it is at the end of what was written in between.
        SendMessageW(memo, WM_VSCROLL, SB_TOP, 0);
        log.Add(L"mezitím");
    }
}

TEST_F(ErrorReportDialog, TheViewersButtonStaysCentredByTheOuterWidth)
{
    TFInstallErrDlg dialog;
    TFInstalllogView& viewer = *dialog.FInstalllogView;
    for (int width : {541, 800, 333}) {
        viewer.SetOuterSize(Scale(width, viewer.Dpi()), Scale(400, viewer.Dpi()));
        // The size is read back from the window and not taken from the loop, since scaling to
        // pixels and back may round. For an outer width of 541, a button 75 wide would belong at
        // (541 - 75) / 2 = 233.
        const int outer = Unscale(viewer.OuterSize().cx, viewer.Dpi());
        EXPECT_EQ(viewer.BitBtn1->Bounds().left, (outer - viewer.BitBtn1->Width()) / 2) << width;
    }
}

TEST_F(ErrorReportDialog, SavesTheLogWhereTheUserChoseAsTheLogFilesAre)
{
    log.Add(L"uloženo");
    const std::wstring path = TempFolderPath() + L"uložený log.txt";
    // A file left by an earlier run could otherwise pass for the one saved here.
    DeleteFileW(path.c_str());
    TFInstallErrDlg dialog;
    dialog.Show();
    // Click does not return while the modal file dialog is open, so the name is confirmed from a
    // callback given the window of class #32770, the system's dialog class.
    WhileWindowOpen(L"#32770", [&](HWND box) { ConfirmName(box, path); }, [&] { dialog.btnSaveLog->Click(); });
    const std::string saved = ReadFile(path);
    // Byte 9E is ž in code page 1250. The literal is split because the following "e" would
    // otherwise be read as a further hex digit.
    EXPECT_NE(saved.find("ulo\x9e" "eno\r\n"), std::string::npos) << "in the ANSI code page";
    EXPECT_EQ(saved, LogFileBytes(log));
    DeleteFileW(path.c_str());
}

TEST(LogFile, ReplacesAFileOfThatName)
{
    const std::wstring path = TempFolderPath() + L"nahrazeny.log";
    // The old file is far longer than the 12 bytes written next, so a writer that did not truncate
    // it would leave a tail of x characters.
    WriteFile(path, std::string(1000, 'x'));
    WriteLogFile(path, {L"jedna", L"dva"});
    EXPECT_EQ(ReadFile(path), "jedna\r\ndva\r\n");
    DeleteFileW(path.c_str());
}

TEST(LogPrint, WithoutAPrinterTheUserIsToldSoInTheirLanguage)
{
    TInstallLog log;
    InstallLog = &log;
    log.Add(L"tisk");
    TFInstallErrDlg dialog;
    dialog.Show();
    const struct {
        std::uint8_t language;
        const wchar_t* told;
    } cases[] = {
        {langCzech, L"Není nainstalována žádná tiskárna. Log můžete uložit a vytisknout jinde."},
        {langEnglish, L"No printer is installed. You can save the log and print it elsewhere."},
    };
    for (const auto& c : cases) {
        SetLanguageIndex(c.language);
        // Comparing with a one-element list also proves that a click brings up exactly one
        // message. The dialog stays open across the language change, so the message has to follow
        // the language at the time of the click.
        std::vector<std::wstring> told = AnswerEachModal({mrOk}, [&] { dialog.btnPrintLog->Click(); });
        EXPECT_EQ(told, std::vector<std::wstring>{c.told}) << "this prefix has no printer";
    }
    // A modal dialog disables its owner while it is open, so an enabled window shows that none
    // remains.
    EXPECT_TRUE(IsWindowEnabled(dialog.Handle())) << "no print dialog is left open";
    SetLanguageIndex(langCzech);
    InstallLog = nullptr;
}
