// The wizard window in-process: captions per language, the button bar per
// page and state, the folder page's checks, the header and the description.
#include "base/ProcessState.h"
#include "base/TempFolder.h"
#include "base/text/Messages.h"
#include "setupdat/SetupDat.h"
#include "log/InstallLog.h"
#include "support/ModalProbe.h"
#include "support/WindowProbe.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/FMessage.h"
#include "ui/Label.h"
#include "ui/PageControl.h"
#include "ui/RadioButton.h"
#include "ui/RadioGroup.h"
#include "wizard/FInstall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {
// Points the global SetupDat at a description owned by the fixture. The forms are locals of the
// test bodies, so they are gone before TearDown clears the pointer and before the description
// itself is destroyed.
class WizardFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLanguageIndex(langCzech);
        setupDat.VerzeExe = L"3.1.2.0045";
        setupDat.DBNamePradel = L"NorvikPradel";
        SetupDat = &setupDat;
        // These globals outlive a test, so a stop requested by an earlier one would otherwise be
        // seen by the next.
        StopRequested = false;
        DatsIniPath.clear();
    }
    void TearDown() override
    {
        SetupDat = nullptr;
        // One test points InstallLog at a local log, which no longer exists by now; the pointer
        // must not reach the next test.
        InstallLog = nullptr;
        SetLanguageIndex(langCzech);
    }

    // Finds a control by its design name and gives it as type T. The reference belongs to the form
    // and must not be used after it.
    template <typename T>
    T& Get(const TFInstall& form, const wchar_t* name)
    {
        return form.Controls().Get<T>(name);
    }

    // Gives the names of the bar's buttons that are visible, as a set, so a comparison fails on an
    // extra button as well as on a missing one. Many tests ask this of a form that was never
    // shown, so Visible() has to give the button's own state, not whether it is on the screen.
    std::set<std::wstring> VisibleBarButtons(const TFInstall& form)
    {
        std::set<std::wstring> visible;
        for (const wchar_t* name : {L"btnUpdate", L"btnNext", L"btnInstalovat", L"btnStopDownload", L"btnOK",
                                    L"btnBack", L"btnStop", L"btnPrevious"})
            if (Get<TButton>(form, name).Visible()) visible.insert(name);
        return visible;
    }

    TSetupDat setupDat;
};

// Measures the caption in pixels with the button's own font, so that expected widths follow the
// fonts of the machine instead of being fixed numbers.
int TextWidth(const TButton& button)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, button.FontHandle());
    SIZE size{};
    GetTextExtentPoint32W(dc, button.Caption().c_str(), int(button.Caption().size()), &size);
    // A device context must get its first font back before it is released.
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    return size.cx;
}
}

// The caption table of a change of language: every row changes at once.
TEST_F(WizardFormTest, SwitchingTheLanguageRecaptionsEveryControlOfTheTable)
{
    // Literal texts, which pin the wording. The second table below compares by message key and
    // also covers rows that are not listed here, such as lblBackup.
    const std::pair<const wchar_t*, const wchar_t*> english[] = {
        {L"lblPopisSQL", L"Data of NORVIK system are stored in a SQL database. \rThe installation requires you to "
                         L"determine which Microsoft SQL Server \ryou want to use. You have the following choices:"},
        {L"lblVolbaDB", L"   The database option  "},
        {L"lblVolbaDBNet", L"   The database option  "},
        {L"lblVersioInfo", L"In the selected installation directory was found system"},
        {L"lblInstallDirectory", L"Installation directory"},
        {L"lblDBName", L"Database name"},
        {L"lblNameDBNet", L"Database name"},
        {L"lblLocalMSSQL", L"Select an existing Microsoft SQL Server"},
        {L"lblDownload", L"Download the selected version of Microsoft SQL Server"},
        {L"chkPlocha", L"   Create shortcut on desktop"},
        {L"chkStartMenu", L"   Create shortcut on \"Start menu\""},
        {L"chkRunNorvik", L"   Run NORVIK after installation"},
        {L"labTSQLNetFind", L"You can also use an existing Microsoft SQL server on your network"},
        {L"Label1", L"Norvik Fenna system has been successfully installed"},
        {L"btnPrevious", L"Previous"},
        {L"btnOK", L"OK"},
        {L"btnBack", L"Back"},
        {L"btnStop", L"Terminate"},
        {L"btnInstalovat", L"Install"},
        {L"btnZnovuNacist", L"Refresh"},
        {L"rbExistMSSQL", L"    Select the existing Microsoft SQL Server on this computer"},
        {L"rbNewMSSQL", L"    Install the new Microsoft SQL Server on this computer"},
        {L"rbNetMSSQL", L"    Search for an existing Microsoft SQL Server on your network"},
        {L"labHotTelefon", L"HOT-LINE phone: "},
        {L"labHotEmail", L"HOT-LINE e-mail: "},
        {L"labZalostDB", L"Knowledge Base: "},
        {L"labPrirucka", L"Maunual: "},
        {L"labWeb", L"Web: "},
    };
    TFInstall form({}, {});
    // Moves the choice off the empty database, so that the reset to item 1 checked below is a real
    // change.
    Get<TRadioGroup>(form, L"rgVolbaDB").SetItemIndex(0);

    // Called on a form that already has its Czech captions, so a row left out of the change would
    // keep its Czech text and fail.
    form.SetLanguage(langEnglish);

    for (const auto& [name, text] : english) EXPECT_EQ(Get<TControl>(form, name).Caption(), text) << name;
    // And the whole table, row by row, in the new language.
    for (const auto& [name, key] : std::initializer_list<std::pair<const wchar_t*, TMessageKey>>{
             {L"lblPopisSQL", msgSqlIntro},          {L"lblVolbaDB", msgDatabaseChoice},
             {L"lblVolbaDBNet", msgDatabaseChoice},  {L"lblVersioInfo", msgSystemFoundInFolder},
             {L"lblInstallDirectory", msgInstallFolderLabel}, {L"lblDBName", msgDatabaseNameLabel},
             {L"lblNameDBNet", msgDatabaseNameLabel}, {L"lblLocalMSSQL", msgChooseExistingSqlServer},
             {L"lblInstanceMSSQL", msgSqlVersionsAvailable}, {L"btnInstallMSSQL", msgInstallChosenSqlVersion},
             {L"lblDownload", msgDownloadingChosenSqlVersion}, {L"lblBackup", msgBackingUp},
             {L"lblFileName", msgFileNameLabel},     {L"lblSumaryInstall", msgOverallProgress},
             {L"lblInstallNorvik", msgInstallingToFolder}, {L"lblCopyFile", msgCopyingFile},
             {L"chkPlocha", msgShortcutDesktop},     {L"chkStartMenu", msgShortcutStartMenu},
             {L"lblResultRecov", msgRestoreFromBackupDone}, {L"lblRecovery", msgRestoringFromBackup},
             {L"lblFileNameRecov", msgFileNameLabel}, {L"labTSQLNetFind", msgNetworkSqlHint},
             {L"chkRunNorvik", msgRunAfterInstall},  {L"btnPrevious", msgPrevious},
             {L"btnOK", msgOk},                      {L"btnBack", msgBack},
             {L"btnStop", msgStop},                  {L"btnInstalovat", msgInstall},
             {L"btnZnovuNacist", msgReload},         {L"rbExistMSSQL", msgSqlOptionLocal},
             {L"rbNewMSSQL", msgSqlOptionNew},       {L"rbNetMSSQL", msgSqlOptionNetwork},
             {L"labHotTelefon", msgHotlinePhone},    {L"labHotEmail", msgHotlineMail},
             {L"labZalostDB", msgKnowledgeBase},     {L"labPrirucka", msgManual},
             {L"labWeb", msgWeb}})
        EXPECT_EQ(Get<TControl>(form, name).Caption(), Text(key)) << name;
    // This label and Next stand outside both tables, so they are checked one by one.
    EXPECT_EQ(Get<TLabel>(form, L"lblObrazovkaInfov3").Caption(), L"Language selection");
    EXPECT_EQ(Get<TButton>(form, L"btnNext").Caption(), L"Next");
    for (const wchar_t* group : {L"rgVolbaDB", L"rgVolbaDBNet"}) {
        const auto& choice = Get<TRadioGroup>(form, group);
        EXPECT_EQ(choice.ItemIndex(), 1) << group << " resets to the empty database";
        EXPECT_EQ(choice.Button(0).Caption(), L"   Preset (master data filled)");
        EXPECT_EQ(choice.Button(1).Caption(), L"   Empty (master data filled by user)");
    }
    EXPECT_EQ(Get<TRadioGroup>(form, L"rgbJazyk").Button(2).Caption(), L"   English") << "never re-captioned";
    EXPECT_EQ(Get<TButton>(form, L"btnStopDownload").Caption(), L"Přerušit stahování");
    for (const wchar_t* name : {L"btnNext", L"btnPrevious", L"btnStop", L"btnZnovuNacist"}) {
        const auto& button = Get<TButton>(form, name);
        // The button is its text plus 50 pixels: a caption 60 pixels wide gives a width of 110.
        EXPECT_EQ(button.Width(), TextWidth(button) + 50) << name << " is sized from its own caption";
    }
}

// Item 0 of the database choice is the preset one. It must be disabled, not hidden, for the kinds
// without a preset database.
TEST_F(WizardFormTest, ThePresetDatabaseIsOfferedOnlyToTheKindsThatHaveOne)
{
    for (const auto& [kind, offered] :
         {std::pair{tiFenna, true}, {tiFennaUpdate, true}, {tiPradel, true}, {tiPradelUpdate, false},
          {tiNorvikDemo, false}}) {
        TFInstall form({}, {});
        form.SetInstallType(kind);
        form.Language();
        // Asks Windows for the state of the real button. The comparison with FALSE turns the BOOL
        // into a bool that can be compared with `offered`.
        EXPECT_EQ(IsWindowEnabled(Get<TRadioGroup>(form, L"rgVolbaDB").Button(0).Handle()) != FALSE, offered)
            << "kind " << kind;
    }
}

// Which buttons a page shows in each state, with Next's caption and state.
TEST_F(WizardFormTest, EachPageAndStateShowsItsButtons)
{
    // One row is one call of ShowButtons(page, state) with the bar it must leave behind.
    struct Case {
        TWizardPage page;
        int state;
        std::set<std::wstring> visible;
        const wchar_t* nextCaption;  // nullptr: Next hidden
        bool nextEnabled;
    };
    // The state can change the bar of one page: tsSQLInstall shows btnPrevious in state 0 and
    // btnStopDownload in its place in state 1, with Next unchanged.
    const Case cases[] = {
        {tsJazyk, 0, {L"btnNext"}, L"Další", true},
        {tsVolbaSW, 0, {L"btnPrevious", L"btnNext"}, L"Další", true},
        // A valid folder: the version check leaves Next alone.
        {tsLicence, 0, {L"btnNext"}, L"Konfigurovat Microsoft SQL Server", true},
        {tsSQLVolba, 0, {L"btnPrevious", L"btnNext"}, L"Instalace Microsoft SQL Serveru", true},
        {tsSQL, 0, {L"btnPrevious", L"btnNext"}, L"Instalovat NORVIK", false},
        {tsSQLNet, 0, {L"btnPrevious", L"btnNext"}, L"Instalovat NORVIK", false},
        {tsSQLInstall, 0, {L"btnPrevious", L"btnNext"}, L"Instalovat Microsoft SQL Server", false},
        {tsSQLInstall, 1, {L"btnStopDownload", L"btnNext"}, L"Instalovat Microsoft SQL Server", false},
        {tsZaloha, 0, {L"btnStop"}, nullptr, false},
        {tsCopyFiles, 1, {L"btnStop"}, nullptr, false},
        {tsUkonceni, 0, {L"btnNext"}, L"Dokončit", true},
        {tsObnova, 0, {L"btnNext"}, L"Dokončit", true},
        {tsObnova, 1, {L"btnNext"}, L"Dokončit", true},
    };
    // Each row gets a new form, so no caption, width or visibility is carried over from the row
    // before.
    for (const Case& c : cases) {
        TFInstall form({}, {});
        // Set before the page is activated, since the check of this text decides whether Next is
        // enabled on tsLicence. The folder is expected not to exist on the machine.
        Get<TEdit>(form, L"edDir").SetText(L"C:\\NoInstallationHere");
        // Next's caption on tsSQLVolba follows the selected way, so the row for that page needs a
        // known choice.
        Get<TRadioButton>(form, L"rbNewMSSQL").SetChecked(true);
        form.ActivatePage(c.page);
        form.ShowButtons(c.page, c.state);
        EXPECT_EQ(VisibleBarButtons(form), c.visible) << "page " << c.page << " state " << c.state;
        const auto& next = Get<TButton>(form, L"btnNext");
        // Where Next is hidden, the set above has already proved it, and its caption, state and
        // width are left open.
        if (!c.nextCaption) continue;
        EXPECT_EQ(next.Caption(), c.nextCaption) << "page " << c.page;
        EXPECT_EQ(next.Enabled(), c.nextEnabled) << "page " << c.page;
        // The design caption is never rewritten, so Next keeps its design width with it.
        EXPECT_EQ(next.Width(), next.Caption() == L"Další" ? 130 : TextWidth(next) + 50) << "page " << c.page;
    }
}

// The choice must take effect on Next at once, without another call of ShowButtons.
TEST_F(WizardFormTest, TheSqlChoiceCaptionsNextByTheSelectedWay)
{
    TFInstall form({}, {});
    form.ActivatePage(tsSQLVolba);
    for (const auto& [choice, caption] : {std::pair{L"rbExistMSSQL", L"Vybrat Microsoft SQL Server"},
                                          {L"rbNewMSSQL", L"Instalace Microsoft SQL Serveru"},
                                          {L"rbNetMSSQL", L"Vyhledat Microsoft SQL Server"}}) {
        auto& button = Get<TRadioButton>(form, choice);
        // Sent, not posted: the click has been handled when the call returns, so the caption can
        // be read on the next line. It also goes through the button's window, as a user's click
        // does.
        SendMessageW(button.Handle(), BM_CLICK, 0, 0);
        EXPECT_EQ(Get<TButton>(form, L"btnNext").Caption(), caption) << choice;
    }
}

// The folder text is checked on every change: path errors and versions.
TEST_F(WizardFormTest, TheFolderPageChecksEveryChangeOfTheFolderText)
{
    TFInstall form({}, {});
    form.ActivatePage(tsLicence);
    form.ShowButtons(tsLicence, 0);
    auto& folder = Get<TEdit>(form, L"edDir");
    // The label and the button are held by reference, so every check below reads their state after
    // the latest change of the text.
    const auto& error = Get<TLabel>(form, L"lblErrorDirVer");
    const auto& next = Get<TButton>(form, L"btnNext");

    // A drive letter without a backslash names no folder. The error must show in three places: the
    // red label, the disabled Next and the set of check errors.
    folder.SetText(L"c:");
    EXPECT_EQ(error.Caption(), L"Instalační adresář není vyplněn správně");
    EXPECT_TRUE(error.Visible());
    EXPECT_EQ(error.Font().Color(), RGB(255, 0, 0));
    EXPECT_FALSE(next.Enabled());
    EXPECT_TRUE(form.FCheckErrors.Contains(ceErrPath));

    // The added backslash makes the path valid, and all traces of the error must go without the
    // page being opened again.
    folder.SetText(L"c:\\");
    EXPECT_EQ(error.Caption(), L"");
    EXPECT_FALSE(error.Visible());
    EXPECT_TRUE(next.Enabled());
    EXPECT_EQ(VisibleBarButtons(form), (std::set<std::wstring>{L"btnNext"}));

    folder.SetText(L"D:\\100%s %n\\Norvik");
    EXPECT_TRUE(next.Enabled()) << "percent signs are part of the folder, not a format";
}

TEST_F(WizardFormTest, TheBrowseButtonPutsTheConfirmedFolderIntoTheFieldAndChecksIt)
{
    // Declared before the form, so it is destroyed after it and the form can log for as long as it
    // lives.
    TInstallLog log;
    InstallLog = &log;
    TFInstall form({}, {});
    form.ActivatePage(tsLicence);
    form.ShowButtons(tsLicence, 0);
    auto& folder = Get<TEdit>(form, L"edDir");
    const auto& error = Get<TLabel>(form, L"lblErrorDirVer");
    const auto& next = Get<TButton>(form, L"btnNext");
    auto& browse = Get<TButton>(form, L"ColorButton2");
    // Starts from a refused text, so that Next enabled after the choice proves that the check ran
    // again.
    folder.SetText(L"c:");
    ASSERT_FALSE(next.Enabled());

    // A name with spaces and Czech letters must come through the dialog unchanged. The folder is
    // created first, so the picker is given one that exists; if it is already there, the call
    // changes nothing.
    const std::wstring chosen = TempFolderPath() + L"Vybraná složka Norvik";
    CreateDirectoryW(chosen.c_str(), nullptr);
    WhileWindowOpen(L"#32770", [&](HWND picker) {
        HWND name = FindVisibleChild(picker, L"Edit");
        // A failed assertion leaves only this lambda. The picker then stays open until the 10 s
        // watchdog closes it, and the test goes on from there.
        ASSERT_NE(name, nullptr);
        SetWindowTextW(name, chosen.c_str());
        // Posted, so that the timer callback running this lambda returns before the dialog ends.
        PostMessageW(picker, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }, [&] { browse.Click(); });
    EXPECT_EQ(folder.Text(), chosen);
    EXPECT_EQ(error.Caption(), L"") << "the chosen folder is checked as if typed";
    EXPECT_TRUE(next.Enabled());

    WhileWindowOpen(L"#32770", [](HWND picker) { PostMessageW(picker, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); },
                    [&] { browse.Click(); });
    EXPECT_EQ(folder.Text(), chosen) << "cancel leaves the field as it was";

    // Counts the log lines that name the click handler. One step may write more than one line, so
    // two browses must give at least 2.
    const auto steps = std::count_if(log.Log().begin(), log.Log().end(), [](const std::wstring& line) {
        return line.find(L"Button2Click") != std::wstring::npos;
    });
    EXPECT_GE(steps, 2) << "each browse is a logged step";
    EXPECT_EQ(log.Uroven(), 0) << "every step closes its log procedure";
    RemoveDirectoryW(chosen.c_str());
}

// Runs ApplySetupDat on descriptions that differ in a few fields and checks what the form takes
// from each: language, kind, header page and folder.
TEST_F(WizardFormTest, TheDescriptionGivesLanguageFolderKindAndHeader)
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    struct Case {
        const wchar_t* installLang;
        int radioItem;
        std::uint8_t language;
        bool onlyVersion;
        std::int32_t versionProd;
        TTypeInstall kind;
        const wchar_t* header;
    };
    // The language code is matched in either case, as "en" shows, and a code without a language of
    // its own, "PL", falls back to Czech. With VersionProd 1 the header follows the kind, tsLogov3
    // for tiPradel and tsLogoV3Fenna for tiFenna; in the row with 0 it is tsLogov2.
    const Case cases[] = {
        {L"en", 2, langEnglish, false, 1, tiPradel, L"tsLogov3"},
        {L"SK", 1, langSlovak, true, 1, tiFenna, L"tsLogoV3Fenna"},
        {L"PL", 0, langCzech, true, 0, tiFenna, L"tsLogov2"},
    };
    for (const Case& c : cases) {
        setupDat.InstallLang = c.installLang;
        setupDat.OnlyVersion = c.onlyVersion;
        // The same in every row, so the kind turns on OnlyVersion: false gives tiPradel and true
        // gives tiFenna.
        setupDat.TypInst = 1;
        setupDat.VersionProd = c.versionProd;
        setupDat.InstallPath = L"C:\\Program Files\\Norvik Demo";
        // Without an alternative folder the form must take InstallPath, which the last two checks
        // of the loop compare.
        setupDat.InstallPathAlter.clear();
        TFInstall form({}, {});
        EXPECT_TRUE(form.ApplySetupDat(true));
        EXPECT_EQ(LanguageIndex(), c.language) << c.installLang;
        EXPECT_EQ(Get<TRadioGroup>(form, L"rgbJazyk").ItemIndex(), c.radioItem) << c.installLang;
        EXPECT_EQ(form.InstallType(), c.kind) << c.installLang;
        EXPECT_EQ(Get<TPageControl>(form, L"pgcLogo").ActivePage()->Name(), c.header) << c.installLang;
        EXPECT_EQ(form.AdrInstall, setupDat.InstallPath);
        EXPECT_EQ(Get<TEdit>(form, L"edDir").Text(), setupDat.InstallPath);
    }

    // The system's temporary folder stands in as an alternative that surely exists. InstallPath
    // still holds the value of the last row, so both folders are given and the result shows which
    // one is preferred.
    setupDat.InstallPathAlter = temp;
    TFInstall form({}, {});
    form.ApplySetupDat(false);
    EXPECT_EQ(form.AdrInstall, temp) << "an existing alternative folder wins";
    EXPECT_EQ(Get<TEdit>(form, L"edDir").Text(), L"C:\\Norvik") << "without showing in the folder field";
}

// Closing goes straight through on tsObnova. Elsewhere it asks first, and the answer and the page
// together decide whether the window goes.
TEST_F(WizardFormTest, ClosingAsksTheStopQuestionExceptOnTheRecoveryPage)
{
    {
        TFInstall form({}, {});
        form.Show();
        form.ActivatePage(tsObnova);
        // Called without WhileModal, because no question may come up here: one that did would wait
        // for an answer that nobody gives.
        form.Close();
        // The window may be destroyed or only hidden; either counts as closed.
        EXPECT_FALSE(IsWindow(form.Handle()) && IsWindowVisible(form.Handle()));
    }
    // The rows are page, answer and whether the form closes. On tsLicence No keeps it open and Yes
    // closes it; on tsCopyFiles Yes raises StopRequested but leaves the window open.
    for (const auto& [page, answerYes, closes] :
         {std::tuple{tsLicence, false, false}, {tsLicence, true, true}, {tsCopyFiles, true, false}}) {
        TFInstall form({}, {});
        form.Show();
        form.ActivatePage(page);
        // Stays empty if no box opens, so the comparison below also proves that the question was
        // asked.
        std::wstring question;
        WhileModal([&](TFMessage& box) {
            question = box.lbZprava->Caption();
            // Posted, so the box handles the click in its own message loop after this lambda has
            // returned.
            PostMessageW((answerYes ? box.OKBtn : box.CancelBtn)->Handle(), BM_CLICK, 0, 0);
        }, [&] { form.Close(); });
        EXPECT_EQ(question, L"Přerušit instalaci ? ");
        EXPECT_EQ(StopRequested, answerYes) << "page " << page;
        EXPECT_EQ(form.UkonceniInstall, closes) << "page " << page;
        EXPECT_EQ(IsWindowVisible(form.Handle()) == FALSE, closes) << "page " << page;
        // The flag is global. Left set by the second row, it would let the third row pass without
        // its own click having raised it.
        StopRequested = false;
    }
}

TEST_F(WizardFormTest, StopDownloadAsksAndGivesBackTheBar)
{
    TFInstall form({}, {});
    form.Show();
    form.ActivatePage(tsSQLInstall);
    // State 1 is the one in which btnStopDownload is on the bar, so the click below meets a button
    // that is in use.
    form.ShowButtons(tsSQLInstall, 1);
    auto& stop = Get<TButton>(form, L"btnStopDownload");
    // Click() comes back only after the box has been answered, so the flag and the bar can be
    // checked straight away.
    WhileModal([&](TFMessage& box) { PostMessageW(box.OKBtn->Handle(), BM_CLICK, 0, 0); }, [&] { stop.Click(); });
    EXPECT_TRUE(StopRequested);
    // This is the bar of tsSQLInstall in state 0: the confirmed stop puts btnPrevious back in
    // place of btnStopDownload.
    EXPECT_EQ(VisibleBarButtons(form), (std::set<std::wstring>{L"btnPrevious", L"btnNext"}));
}

// The boxes are read from a form just built, with no page opened and no description applied, so
// this pins their starting state alone.
TEST_F(WizardFormTest, TheFinishPageStartsWithShortcutsAndTheStartOfTheProgramChosen)
{
    TFInstall form({}, {});
    for (const wchar_t* box : {L"chkPlocha", L"chkStartMenu", L"chkRunNorvik"})
        EXPECT_TRUE(Get<TCheckBox>(form, box).Checked()) << box;
}
