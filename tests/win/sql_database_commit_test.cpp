// The commits of tsSQL and tsSQLNet on the real wizard form: which server and
// database names go into the description, what is refused and when the run starts.
#include "base/ProcessState.h"
#include "base/TextConvert.h"
#include "base/Win32Error.h"
#include "base/text/Messages.h"
#include "setupdat/SetupDat.h"
#include "sql/DatabaseName.h"
#include "sql/SqlPages.h"
#include "support/ModalProbe.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Panel.h"
#include "ui/RadioButton.h"
#include "ui/RadioGroup.h"
#include "wizard/FInstall.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
using Texts = std::vector<std::wstring>;

// Couples the real CommitDatabase to forms whose server searches and installation run are replaced
// by hooks. A test sets controls, presses a button, then compares `setupDat`, the boxes shown and
// `runs`. The run hook keeps `this`, so a form must not outlive the fixture; the tests hold theirs
// as locals.
class SqlDatabaseCommit : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLanguageIndex(langCzech);
        setupDat.DBName = L"NorvikSetupDat";
        setupDat.DBNameFenna = L"NorvikFenna";
        setupDat.DBNamePradel = L"NorvikPradel";
        // The global points at a member of this fixture, which is why TearDown sets it back to
        // null before the object goes.
        SetupDat = &setupDat;
    }
    void TearDown() override { SetupDat = nullptr; }

    // The form on `page` for `kind`, with the given server lists; the run is counted, not started.
    std::unique_ptr<TFInstall> FormOn(TWizardPage page, TTypeInstall kind, const Texts& servers)
    {
        TWizardHooks hooks;
        hooks.CommitDatabase = CommitDatabase;
        hooks.RunInstall = [this](TFInstall&) { ++runs; };
        // The lambda takes its own copy of the list, as the form uses its hooks after FormOn has
        // returned. The result tells whether a server was found, so an empty list reports none.
        hooks.DetectMSSQLLocal = [servers](TFInstall& form) {
            auto& list = form.Controls().Get<TComboBox>(L"cmbSQLServers");
            list.ClearItems();
            for (const auto& server : servers) list.AddItem(server);
            return !servers.empty();
        };
        // Unlike the local search, this one returns nothing; the filled list is its whole result.
        hooks.DetectMSSQLNet = [servers](TFInstall& form) {
            auto& list = form.Controls().Get<TComboBox>(L"cmbMSSQLNetList");
            list.ClearItems();
            for (const auto& server : servers) list.AddItem(server);
        };
        auto form = std::make_unique<TFInstall>(hooks, Texts{});
        // The kind is set before the page is activated, so that the page already knows it when it
        // is entered.
        form->SetInstallType(kind);
        form->Show();
        form->ActivatePage(page);
        return form;
    }

    template <typename T>
    T& Get(const TFInstall& form, const wchar_t* name)
    {
        return form.Controls().Get<T>(name);
    }

    // The error boxes that pressing the button shows, each answered with OK.
    Texts Press(TFInstall& form, const wchar_t* button, int expectedBoxes)
    {
        // Round brackets make a list of `expectedBoxes` equal answers; braces would make a list of
        // two numbers. With 0 the list is empty, and the caller compares the returned texts with
        // an empty Texts.
        return AnswerEachModal(std::vector<int>(size_t(expectedBoxes), mrOk),
                               [&] { Get<TButton>(form, button).Click(); });
    }

    // Keeps its values when a test opens several forms in a loop, so the loops set back the fields
    // they are about to check.
    TSetupDat setupDat;
    int runs = 0;
};
}

TEST_F(SqlDatabaseCommit, TheDemoOnTsSQLStoresAnyTypedText)
{
    // The empty text and the one with spaces and a full stop pass as well as L"Demo": for this
    // kind no box appears and the text is stored as typed.
    for (const wchar_t* typed : {L"", L"not a name.", L"Demo"}) {
        runs = 0;
        auto form = FormOn(tsSQL, tiNorvikDemo, {L"PC01\\NORVIK"});
        EXPECT_TRUE(Get<TPanel>(*form, L"pnlDBName").Visible());
        Get<TEdit>(*form, L"edDBName").SetText(typed);
        EXPECT_EQ(Press(*form, L"btnNext", 0), Texts{});
        EXPECT_EQ(setupDat.DBName, typed);
        EXPECT_EQ(setupDat.SQLServerName, L"PC01\\NORVIK");
        EXPECT_EQ(runs, 1);
    }
}

TEST_F(SqlDatabaseCommit, ThePresetItemOnTsSQLKeepsTheDescriptionsName)
{
    // Makes the description's name equal to the default one, the state in which the page opens on
    // item 0 and hides the name panel.
    setupDat.DBName = setupDat.DefaultDBName();
    auto form = FormOn(tsSQL, tiFenna, {L"PC01", L"PC01\\NORVIK"});
    auto& choice = Get<TRadioGroup>(*form, L"rgVolbaDB");
    EXPECT_EQ(choice.ItemIndex(), 0) << "the description's name is still the loaded one";
    EXPECT_FALSE(Get<TPanel>(*form, L"pnlDBName").Visible());
    // The second of two servers is chosen, so the stored name must come from the selection and not
    // from the head of the list.
    Get<TComboBox>(*form, L"cmbSQLServers").SetItemIndex(1);
    EXPECT_EQ(Press(*form, L"btnNext", 0), Texts{});
    EXPECT_EQ(setupDat.DBName, setupDat.DefaultDBName());
    EXPECT_EQ(setupDat.SQLServerName, L"PC01\\NORVIK");
    EXPECT_EQ(runs, 1);
}

TEST_F(SqlDatabaseCommit, TheEmptyItemOnTsSQLChecksTheNameAndRefusesOnThePage)
{
    const struct {
        const wchar_t* typed;
        TMessageKey refusal;
    } refused[] = {{L"2026", msgDatabaseNameInvalid}, {L"   ", msgDatabaseNameEmpty}, {L" Norvik", msgDatabaseNameInvalid}};
    // The digits fail for their first character, the three spaces count as no name at all, and the
    // last text fails for its leading space, although L"Norvik" alone would be a plain word.
    for (const auto& c : refused) {
        // Cleared for each pass, so that the server found afterwards was stored by this pass and
        // not by the one before.
        setupDat.SQLServerName.clear();
        auto form = FormOn(tsSQL, tiPradel, {L"PC01\\NORVIK"});
        Get<TRadioGroup>(*form, L"rgVolbaDB").SetItemIndex(1);
        Get<TEdit>(*form, L"edDBName").SetText(c.typed);
        EXPECT_EQ(Press(*form, L"btnNext", 1), Texts{Text(c.refusal)});
        // Still the name from SetUp: a refused text does not reach the description.
        EXPECT_EQ(setupDat.DBName, L"NorvikSetupDat");
        EXPECT_EQ(setupDat.SQLServerName, L"PC01\\NORVIK") << "the server is taken even when the name is refused";
        EXPECT_EQ(form->ActivePage(), tsSQL);
        // The typed text stays in the field as it was, spaces included, and can be corrected
        // there.
        EXPECT_EQ(Get<TEdit>(*form, L"edDBName").Text(), c.typed);
    }
    // Covers all three refusals, since `runs` is not set back inside the loop.
    EXPECT_EQ(runs, 0);

    auto form = FormOn(tsSQL, tiPradel, {L"PC01\\NORVIK"});
    Get<TRadioGroup>(*form, L"rgVolbaDB").SetItemIndex(1);
    // Letters outside ASCII, an underscore and digits are accepted, provided that the digits do
    // not come first.
    Get<TEdit>(*form, L"edDBName").SetText(L"Účetnictví_2026");
    EXPECT_EQ(Press(*form, L"btnNext", 0), Texts{});
    EXPECT_EQ(setupDat.DBName, L"Účetnictví_2026");
    EXPECT_EQ(runs, 1);
}

TEST_F(SqlDatabaseCommit, NoChosenServerIsRefusedOnBothPages)
{
    // With no servers the list has nothing to select. The commit is called directly here, without
    // a button, so its return value can be checked as well as its box.
    auto local = FormOn(tsSQL, tiFenna, {});
    EXPECT_EQ(AnswerEachModal({mrOk}, [&] { ASSERT_FALSE(CommitDatabase(*local, tsSQL)); }),
              Texts{Text(msgSqlServerNotChosenOrInstalled)});
    // The network page refuses with a message of its own, different from the one on tsSQL.
    auto network = FormOn(tsSQLNet, tiFenna, {});
    EXPECT_EQ(AnswerEachModal({mrOk}, [&] { ASSERT_FALSE(CommitDatabase(*network, tsSQLNet)); }),
              Texts{Text(msgSqlServerNotChosen)});
    EXPECT_EQ(setupDat.SQLServerName, L"");
    EXPECT_EQ(runs, 0);
}

TEST_F(SqlDatabaseCommit, FennaOnTsSQLNetWithThePresetStoresItsProposedName)
{
    // Both buttons must lead to the same commit, so the whole course is repeated for each on a new
    // form.
    for (const wchar_t* button : {L"btnNext", L"btnInstalovat"}) {
        runs = 0;
        // The first pass stores L"NorvikFenna" here; without this line the second pass would find
        // the expected name already in place.
        setupDat.DBName = L"NorvikSetupDat";
        auto form = FormOn(tsSQLNet, tiFenna, {L"SRV01\\NORVIK", L"SRV02"});
        Get<TButton>(*form, L"btnZnovuNacist").Click();  // the list again, and the first server chosen
        auto& servers = Get<TComboBox>(*form, L"cmbMSSQLNetList");
        EXPECT_EQ(servers.ItemIndex(), 0);
        // Sends a click to the radio button's window, so the choice takes the path of a user's
        // click. Button 0 is the preset, and the name panel is hidden after it.
        SendMessageW(Get<TRadioGroup>(*form, L"rgVolbaDBNet").Button(0).Handle(), BM_CLICK, 0, 0);
        EXPECT_FALSE(Get<TPanel>(*form, L"pnlDBNetName").Visible());
        EXPECT_EQ(Press(*form, button, 0), Texts{}) << button;
        // The value SetUp gave to DBNameFenna, not the L"NorvikSetupDat" that DBName held before
        // the press.
        EXPECT_EQ(setupDat.DBName, L"NorvikFenna") << button;
        EXPECT_EQ(setupDat.SQLServerName, L"SRV01\\NORVIK") << button;
        EXPECT_EQ(runs, 1) << button;
    }
}

TEST_F(SqlDatabaseCommit, ARefusedNameOnTsSQLNetIsNeverStored)
{
    for (const wchar_t* button : {L"btnNext", L"btnInstalovat"}) {
        setupDat.DBName = L"NorvikSetupDat";
        setupDat.SQLServerName.clear();
        auto form = FormOn(tsSQLNet, tiPradel, {L"SRV01"});
        // No item of the choice is clicked here, so the page opens with the typed name in force.
        // The text is refused as a whole; its first part, L"Norvik", is not taken by itself.
        Get<TEdit>(*form, L"edtNetDBName").SetText(L"Norvik;Server=elsewhere");
        EXPECT_EQ(Press(*form, button, 1), Texts{Text(msgDatabaseNameInvalid)}) << button;
        EXPECT_EQ(setupDat.DBName, L"NorvikSetupDat") << button;
        // Differs from tsSQL, where the server is stored even when the name is refused: here a
        // refusal leaves both fields untouched.
        EXPECT_EQ(setupDat.SQLServerName, L"") << button;
        EXPECT_EQ(form->ActivePage(), tsSQLNet);
    }
    EXPECT_EQ(runs, 0);
}

// The Windows build checks names with the same library as the native tests; a
// few names once more in the program's own code page setting.
TEST(SqlDatabaseName, CzechNamesAreCheckedAlikeUnderWindows)
{
    EXPECT_EQ(CheckDatabaseName(L"Příliš_žluťoučký_kůň_2026"), TDatabaseNameCheck::Accepted);
    EXPECT_EQ(CheckDatabaseName(L"ÚČTO"), TDatabaseNameCheck::Accepted);
    // A space inside the name is enough to refuse it, and in the next line a digit in first place,
    // though digits at the end were accepted above.
    EXPECT_EQ(CheckDatabaseName(L"účto 2026"), TDatabaseNameCheck::Invalid);
    EXPECT_EQ(CheckDatabaseName(L"2026účto"), TDatabaseNameCheck::Invalid);
    // White space alone, a tab included, is reported as Empty and not as Invalid.
    EXPECT_EQ(CheckDatabaseName(L"\t "), TDatabaseNameCheck::Empty);
}

// A search that cannot start is not handled on the pages: pressed through the
// window, its error reaches the application's handler of unhandled errors.
TEST_F(SqlDatabaseCommit, AFailedNetworkSearchReachesTheApplicationsErrorHandler)
{
    TWizardHooks hooks;
    // Stands in for a search that fails at its start; the name given to the error is looked for in
    // the message at the end.
    hooks.DetectMSSQLNet = [](TFInstall&) { throw Win32Error(L"socket", ERROR_TOO_MANY_OPEN_FILES); };
    TFInstall form(hooks, {});
    form.Show();
    form.ActivatePage(tsSQLVolba);
    // Choosing the network server makes the next press of btnNext run the search that throws.
    SendMessageW(Get<TRadioButton>(form, L"rbNetMSSQL").Handle(), BM_CLICK, 0, 0);
    std::exception_ptr reached;
    // The handler writes to the local `reached`, so it is taken off again before that variable
    // goes out of scope.
    Application().SetExceptionHandler([&](const std::exception_ptr& error) { reached = error; });
    SendMessageW(Get<TButton>(form, L"btnNext").Handle(), BM_CLICK, 0, 0);
    Application().SetExceptionHandler(nullptr);
    // Has to stop the test when nothing arrived, because the next line takes the message out of
    // the error.
    ASSERT_TRUE(reached);
    EXPECT_NE(ExceptionMessage(reached).find(L"socket"), std::wstring::npos);
}
