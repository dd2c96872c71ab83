/*
 * Checks the order of the wizard's pages: where Next, Previous and Back lead from each page, which
 * step has to run first, and what title a page shows. The moves are computed from a page and a
 * TWizardState and returned as a TPageMove, which only describes what should happen: a new page, a
 * start of the installation, a language or an end. The tests compare these descriptions, mostly
 * from tables, so they need no form and depend on no order.
 */
#include "wizard/InstallKinds.h"
#include "wizard/PageFlow.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct MoveCase {
    const char* road;
    TWizardPage page;
    TWizardState state;
    // Empty means that no page follows: the wizard stays where it is, or the installation starts
    // if runInstall is set.
    std::optional<TWizardPage> next;
    bool runInstall = false;
    // Empty means the move leaves the language alone, which is not the same as 0, the index of
    // Czech.
    std::optional<std::uint8_t> language = std::nullopt;
    const wchar_t* logEntry = nullptr;
};

// Turns an entry into a string so that the test compares contents and not the addresses of two
// literals. A missing entry becomes a readable word, as a string must not be built from a null
// pointer.
std::wstring LogText(const wchar_t* entry)
{
    return entry ? entry : L"(none)";
}

// The rows name only the state fields that matter and leave the others at their defaults. Most
// pages need a success reported in the state before they move on: a loaded variant, an accepted
// folder or database, an installed SQL Server. After the folder page, either updateVerion or
// updateNVPR leads straight to the installation, but neither does so without folderAccepted.
const MoveCase NextCases[] = {
    {"English, the third item, is index 1", tsJazyk, {.languageItem = 2}, tsLicence, false, 1},
    {"Slovak, the second item, is index 3", tsJazyk, {.languageItem = 1}, tsLicence, false, 3},
    {"German, the fourth item, is index 2", tsJazyk, {.languageItem = 3}, tsLicence, false, 2},
    {"Czech, the first item, is index 0", tsJazyk, {.languageItem = 0}, tsLicence, false, 0},
    {"no language item keeps the index", tsJazyk, {.languageItem = -1}, tsLicence},
    {"a catalogue puts the variant page next", tsJazyk, {.catalogueDownloaded = true, .languageItem = 0}, tsVolbaSW,
     false, 0},
    {"no variant selected stays", tsVolbaSW, {.variantLoaded = true}, std::nullopt},
    {"a variant that did not load stays", tsVolbaSW, {.variantSelected = true}, std::nullopt},
    {"a loaded variant goes to the folder", tsVolbaSW, {.variantSelected = true, .variantLoaded = true}, tsLicence},
    {"a refused folder stays", tsLicence, {.updateVerion = true}, std::nullopt},
    {"a new installation asks for the SQL Server", tsLicence, {.folderAccepted = true}, tsSQLVolba, false,
     std::nullopt, L"pgcInstall.ActivePage : tsLicence -> tsSQL"},
    {"an update skips the SQL Server pages", tsLicence, {.updateVerion = true, .folderAccepted = true},
     std::nullopt, true, std::nullopt, L"pgcInstall.ActivePage : tsLicence -> RunInstall"},
    {"the command-line update skips them too", tsLicence, {.updateNVPR = true, .folderAccepted = true},
     std::nullopt, true, std::nullopt, L"pgcInstall.ActivePage : tsLicence -> RunInstall"},
    {"existing local server", tsSQLVolba, {.sqlChoice = TSqlChoice::ExistingLocal}, tsSQL},
    {"new server", tsSQLVolba, {.sqlChoice = TSqlChoice::NewServer}, tsSQLInstall},
    {"network server", tsSQLVolba, {.sqlChoice = TSqlChoice::Network}, tsSQLNet},
    {"no SQL choice stays", tsSQLVolba, {}, std::nullopt},
    {"an installed SQL Server leads to its choice", tsSQLInstall, {.sqlServerInstalled = true}, tsSQL},
    {"a failed SQL Server installation stays", tsSQLInstall, {}, std::nullopt},
    {"an accepted database runs the installation", tsSQL, {.databaseAccepted = true}, std::nullopt, true},
    {"a refused database stays", tsSQL, {}, std::nullopt},
    {"an accepted network database runs the installation", tsSQLNet, {.databaseAccepted = true}, std::nullopt,
     true},
    {"a refused network database stays", tsSQLNet, {}, std::nullopt},
    {"backup falls back on the page order", tsZaloha, {}, tsCopyFiles},
    {"copy falls back on the page order", tsCopyFiles, {}, tsUkonceni},
};

class NextMoveTest : public testing::TestWithParam<MoveCase> {};

TEST_P(NextMoveTest, GoesWhereTheFormsStateLeads)
{
    const MoveCase& c = GetParam();
    SCOPED_TRACE(c.road);
    const TPageMove move = NextMove(c.page, c.state);
    EXPECT_EQ(move.page, c.next);
    EXPECT_EQ(move.runInstall, c.runInstall);
    EXPECT_EQ(move.language, c.language);
    EXPECT_EQ(LogText(move.logEntry), LogText(c.logEntry));
    // These three flags belong to the finish and recovery pages, which have tests of their own
    // below. No row of the table may set one.
    EXPECT_FALSE(move.closeWindow || move.finishInstallation || move.ukonceniInstall);
}

// Each row becomes a test of its own, so a new row in NextCases runs without further code.
INSTANTIATE_TEST_SUITE_P(Pages, NextMoveTest, testing::ValuesIn(NextCases));

// The set of package kinds comes with the move only if the folder was accepted. After a refusal it
// stays empty, so the caller can tell that there is nothing to take over.
TEST(NextMove, LeavingTheFolderPageSetsThePackageKindsOfTheInstallation)
{
    const TPageMove move = NextMove(tsLicence, {.installType = tiPradel, .folderAccepted = true});
    EXPECT_EQ(move.setOfInstallTypeFiles, (TTypeInstallSet{tiFenna, tiFennaUpdate, tiPradel}));

    EXPECT_FALSE(NextMove(tsLicence, {.installType = tiPradel}).setOfInstallTypeFiles);
}

// The finish page sets finishInstallation and the recovery page closeWindow; ukonceniInstall
// accompanies both. Neither names a next page.
TEST(NextMove, FinishEndsTheApplicationWithoutTheStopQuestion)
{
    const TPageMove move = NextMove(tsUkonceni, {});
    EXPECT_TRUE(move.finishInstallation);
    EXPECT_TRUE(move.ukonceniInstall);
    EXPECT_FALSE(move.page);
}

TEST(NextMove, RecoveryPageClosesTheWindowWithoutTheStopQuestion)
{
    const TPageMove move = NextMove(tsObnova, {});
    EXPECT_TRUE(move.closeWindow);
    EXPECT_TRUE(move.ukonceniInstall);
    EXPECT_FALSE(move.finishInstallation);
    EXPECT_FALSE(move.page);
}

// The step tells which work comes before the move, and its outcome is what NextMove then finds in
// the state: LoadVariant matches variantLoaded, CheckFolder matches folderAccepted. Only the
// variant page looks at the state here, since without a selected variant there is nothing to load.
TEST(NextStep, NamesTheStepWhoseOutcomeTheMoveReads)
{
    const struct {
        TWizardPage page;
        bool variantSelected;
        TNextStep step;
    } cases[] = {
        {tsJazyk, false, TNextStep::None},
        {tsVolbaSW, false, TNextStep::None},
        {tsVolbaSW, true, TNextStep::LoadVariant},
        {tsLicence, false, TNextStep::CheckFolder},
        {tsSQLVolba, false, TNextStep::None},
        {tsSQLInstall, false, TNextStep::InstallSqlServer},
        {tsSQL, false, TNextStep::CommitDatabase},
        {tsSQLNet, false, TNextStep::CommitNetworkDatabase},
        {tsUkonceni, false, TNextStep::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.page));
        EXPECT_EQ(NextStep(c.page, {.variantSelected = c.variantSelected}), c.step);
    }
}

struct BackwardCase {
    TWizardPage page;
    bool catalogueDownloaded;
    // The target of PreviousMove. BackMove has a field of its own because it gives no page on
    // tsLicence and tsVolbaSW, where PreviousMove does.
    std::optional<TWizardPage> previous;
    std::optional<TWizardPage> back;
    bool stopsDownload;
};

// A downloaded catalogue changes the way back from the folder page as it does the way forward: the
// variant page lies between it and the language page. The three SQL pages all return to the choice
// of server. From the backup page on there is no way back.
TEST(PreviousAndBack, FollowTheBackwardTable)
{
    const BackwardCase cases[] = {
        {tsLicence, false, tsJazyk, std::nullopt, false},
        {tsLicence, true, tsVolbaSW, std::nullopt, false},
        {tsVolbaSW, true, tsJazyk, std::nullopt, false},
        {tsSQLVolba, false, tsLicence, tsLicence, false},
        {tsSQL, false, tsSQLVolba, tsSQLVolba, false},
        {tsSQLNet, false, tsSQLVolba, tsSQLVolba, false},
        {tsSQLInstall, false, tsSQLVolba, tsSQLVolba, true},
        {tsJazyk, false, std::nullopt, std::nullopt, false},
        {tsZaloha, false, std::nullopt, std::nullopt, false},
        {tsCopyFiles, false, std::nullopt, std::nullopt, false},
        {tsUkonceni, false, std::nullopt, std::nullopt, false},
        {tsObnova, false, std::nullopt, std::nullopt, false},
    };
    for (const BackwardCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << int(c.page) << ", catalogue " << c.catalogueDownloaded);
        const TWizardState state{.catalogueDownloaded = c.catalogueDownloaded};
        const TPageMove previous = PreviousMove(c.page, state);
        const TPageMove back = BackMove(c.page, state);
        EXPECT_EQ(previous.page, c.previous);
        EXPECT_EQ(back.page, c.back);
        // The request is an optional, so a move that does not concern the download must leave it
        // empty. An explicit false would fail here.
        EXPECT_EQ(previous.stopRequested, c.stopsDownload ? std::optional(true) : std::nullopt);
        EXPECT_EQ(back.stopRequested, c.stopsDownload ? std::optional(true) : std::nullopt);
        EXPECT_FALSE(previous.runInstall || back.runInstall);
    }
}

// The sets grow with the order tiFenna, tiFennaUpdate, tiPradel, tiPradelUpdate, tiNorvikDemo. A
// demo therefore takes the files of all five kinds, and tiFenna only its own.
TEST(SetOfInstallTypeFiles, TakesEveryKindUpToTheInstallationsOwn)
{
    EXPECT_EQ(SetOfInstallTypeFiles(tiFenna), (TTypeInstallSet{tiFenna}));
    EXPECT_EQ(SetOfInstallTypeFiles(tiFennaUpdate), (TTypeInstallSet{tiFenna, tiFennaUpdate}));
    EXPECT_EQ(SetOfInstallTypeFiles(tiPradel), (TTypeInstallSet{tiFenna, tiFennaUpdate, tiPradel}));
    EXPECT_EQ(SetOfInstallTypeFiles(tiPradelUpdate), (TTypeInstallSet{tiFenna, tiFennaUpdate, tiPradel, tiPradelUpdate}));
    EXPECT_EQ(SetOfInstallTypeFiles(tiNorvikDemo),
              (TTypeInstallSet{tiFenna, tiFennaUpdate, tiPradel, tiPradelUpdate, tiNorvikDemo}));
}

// The page lists Czech, Slovak, English and German, while the indexes run Czech, English, German,
// Slovak. Item -1 stands for no selection and item 4 lies past the end; both give no language
// instead of a default.
TEST(LanguageForRadioItem, MapsTheLanguagePagesOrderAndIgnoresItemsOutsideIt)
{
    EXPECT_EQ(LanguageForRadioItem(0), std::optional<std::uint8_t>(0));
    EXPECT_EQ(LanguageForRadioItem(1), std::optional<std::uint8_t>(3));
    EXPECT_EQ(LanguageForRadioItem(2), std::optional<std::uint8_t>(1));
    EXPECT_EQ(LanguageForRadioItem(3), std::optional<std::uint8_t>(2));
    EXPECT_EQ(LanguageForRadioItem(-1), std::nullopt);
    EXPECT_EQ(LanguageForRadioItem(4), std::nullopt);
}

TEST(PageTitle, GivesEachPageItsHeaderTitle)
{
    EXPECT_EQ(PageTitle(tsJazyk), msgPageLanguage);
    EXPECT_EQ(PageTitle(tsVolbaSW), msgPageVersion);
    EXPECT_EQ(PageTitle(tsLicence), msgPageInstallation);
    EXPECT_EQ(PageTitle(tsSQLVolba), msgPageConfigureSqlServer);
    EXPECT_EQ(PageTitle(tsSQL), msgPageSqlSettings);
    EXPECT_EQ(PageTitle(tsSQLNet), msgPageSqlNetwork);
    EXPECT_EQ(PageTitle(tsSQLInstall), msgPageSqlInstallation);
    EXPECT_EQ(PageTitle(tsZaloha), msgPageBackup);
    EXPECT_EQ(PageTitle(tsCopyFiles), msgPageCopyFiles);
    EXPECT_EQ(PageTitle(tsUkonceni), msgPageFinish);
    EXPECT_EQ(PageTitle(tsObnova), msgPageRestore);
    // The number of pages is not itself a page, so it has no title.
    EXPECT_EQ(PageTitle(TWizardPage(WizardPageCount)), std::nullopt);
}

} // namespace
