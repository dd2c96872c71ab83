/*
 * Checks the decisions behind the wizard's form: closing the window, shortcuts, command-line
 * switches, the choices taken from the setup description and the window height. Each rule is a
 * function of plain values, so the tests call it directly and need no window. Most run through a
 * table whose rows hold the input and the expected answer, with a trace that names the failing
 * row. No test leaves state behind for another.
 */
#include "wizard/CloseQuery.h"
#include "wizard/CommandLineSwitches.h"
#include "wizard/InstallKinds.h"
#include "wizard/KeyCommand.h"
#include "wizard/SetupDatChoices.h"
#include "wizard/WindowHeight.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

// Either condition is enough. The copy page closes without a question only once the run is over,
// and the recovery page does so even before.
TEST(CloseQuery, ClosesAtOnceWhenTheRunIsOverOrOnTheRecoveryPage)
{
    EXPECT_TRUE(ClosesWithoutQuestion(true, tsCopyFiles));
    EXPECT_TRUE(ClosesWithoutQuestion(false, tsObnova));
    EXPECT_FALSE(ClosesWithoutQuestion(false, tsLicence));
    EXPECT_FALSE(ClosesWithoutQuestion(false, tsCopyFiles));
}

// A yes requests the stop on whatever page it is given, but closes the window only outside the
// copy page. A no does neither.
TEST(CloseQuery, TheStopAnswerClosesTheWindowExceptDuringTheCopy)
{
    const struct {
        TWizardPage page;
        bool yes;
        bool stop, close;
    } cases[] = {
        {tsLicence, true, true, true},
        {tsLicence, false, false, false},
        {tsZaloha, true, true, true},
        {tsCopyFiles, true, true, false},  // the copy stops, the run decides what follows
        {tsCopyFiles, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << int(c.page) << ", yes " << c.yes);
        const TCloseAnswer answer = CloseAfterStopQuestion(c.page, c.yes);
        EXPECT_EQ(answer.stopRequested, c.stop);
        EXPECT_EQ(answer.canClose, c.close);
    }
}

TEST(KeyCommand, NeedsExactlyTheShortcutsModifiers)
{
    constexpr unsigned I = 'I', B = 'B';
    const struct {
        const char* keys;
        // After the key come Shift, Ctrl and Alt, in that order: {I, false, true, false} is
        // Ctrl+I.
        TKeyPress press;
        TWizardPage page;
        TKeyCommand command;
    } cases[] = {
        {"Ctrl+I", {I, false, true, false}, tsJazyk, TKeyCommand::PcInformation},
        {"Ctrl+I", {I, false, true, false}, tsCopyFiles, TKeyCommand::PcInformation},
        {"Ctrl+Shift+I", {I, true, true, false}, tsJazyk, TKeyCommand::None},
        {"Ctrl+Alt+I", {I, false, true, true}, tsJazyk, TKeyCommand::None},
        {"I", {I, false, false, false}, tsJazyk, TKeyCommand::None},
        {"Alt+B", {B, false, false, true}, tsSQLNet, TKeyCommand::AddNetworkServer},
        {"Alt+B", {B, false, false, true}, tsSQL, TKeyCommand::AddLocalServer},
        {"Alt+B", {B, false, false, true}, tsLicence, TKeyCommand::None},
        {"Alt+Shift+B", {B, true, false, true}, tsSQL, TKeyCommand::None},
        {"Ctrl+B", {B, false, true, false}, tsSQL, TKeyCommand::None},
        {"Alt+I", {I, false, false, true}, tsSQL, TKeyCommand::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys << " on page " << int(c.page));
        EXPECT_EQ(KeyCommandFor(c.press, c.page), c.command);
    }
}

TEST(KeyCommand, AnEmptyServerNameAddsNothing)
{
    EXPECT_FALSE(AddsServerName(L""));
    EXPECT_TRUE(AddsServerName(L"SRV01\\NORVIK"));
}

TEST(DetectUpdateMode, ArgumentOneWithoutQuotesAndBlanksIsTheFolder)
{
    // The list starts with argument one and does not contain the program name. Blanks and quotes
    // are removed at the ends only, so the blank within "Norvik Data" survives.
    const std::optional<TUpdateMode> mode = DetectUpdateMode({L" \"C:\\Norvik Data\" ", L"-u"});
    // A fatal check, because the lines below read through the optional.
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->adrInstall, L"C:\\Norvik Data");
    // The same set that SetOfInstallTypeFiles gives for tiPradel.
    EXPECT_EQ(mode->setOfInstallTypeFiles, (TTypeInstallSet{tiFenna, tiFennaUpdate, tiPradel}));

    EXPECT_FALSE(DetectUpdateMode({}));
}

// An argument counts as a switch only as a whole, after its outer blanks are dropped: " -B " is
// accepted, but "-bu", "u" and "/b" are ignored. The first argument is examined too, as the last
// row shows, and a repeated switch changes nothing.
TEST(ZpracujParametry, ReadsTheSwitchesInAnyCaseAndOrder)
{
    const struct {
        std::vector<std::wstring> arguments;
        bool onlyDifferent, noBackup;
    } cases[] = {
        {{L"C:\\Norvik"}, false, false},
        {{L"C:\\Norvik", L" -B ", L"-u"}, true, true},
        {{L"C:\\Norvik", L"-U", L"-u"}, true, false},
        {{L"C:\\Norvik", L"-b"}, false, true},
        {{L"C:\\Norvik", L"-bu", L"u", L"/b"}, false, false},
        {{L"-u"}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.arguments.size() << " arguments");
        const TUpdateSwitches switches = ZpracujParametry(c.arguments);
        EXPECT_EQ(switches.instalovatJenRozdilneSoubory, c.onlyDifferent);
        EXPECT_EQ(switches.vypnoutBackup, c.noBackup);
    }
}

// Version 0 has one header for both products, and version 1 has one for the Fenna kinds and
// another for the rest. Any other number, here 2 and -1, gives no header page.
TEST(SetInstallType, ChoosesTheHeaderByVersionProdAndKind)
{
    const struct {
        TTypeInstall kind;
        int versionProd;
        std::optional<THeaderPage> header;
    } cases[] = {
        {tiFenna, 0, tsLogov2},       {tiPradel, 0, tsLogov2},      {tiFenna, 1, tsLogoV3Fenna},
        {tiFennaUpdate, 1, tsLogoV3Fenna}, {tiPradel, 1, tsLogov3}, {tiPradelUpdate, 1, tsLogov3},
        {tiNorvikDemo, 1, tsLogov3},  {tiPradel, 2, std::nullopt},  {tiFenna, -1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << ", VersionProd " << c.versionProd);
        EXPECT_EQ(HeaderPageFor(c.kind, c.versionProd), c.header);
    }
}

// Both inputs have to agree. A Fenna description with type 2 and any other description with type 0
// both end as tiPradel.
TEST(ApplySetupDat, OnlyAFennaDescriptionOfTypInst0Or1InstallsFenna)
{
    EXPECT_EQ(InstallTypeFromSetupDat(true, 0), tiFenna);
    EXPECT_EQ(InstallTypeFromSetupDat(true, 1), tiFenna);
    EXPECT_EQ(InstallTypeFromSetupDat(true, 2), tiPradel);
    EXPECT_EQ(InstallTypeFromSetupDat(false, 0), tiPradel);
}

TEST(ApplySetupDat, TakesTheAlternativeFolderOnlyWhenItExists)
{
    // The arguments are the alternative folder, whether it exists, the normal folder and whether
    // this is an update run. The alternative is not shown in the folder field, whereas the normal
    // folder is.
    auto alter = TargetFolderFromSetupDat(L"D:\\Norvik", true, L"C:\\Norvik", false);
    ASSERT_TRUE(alter);
    EXPECT_EQ(alter->adrInstall, L"D:\\Norvik");
    EXPECT_FALSE(alter->showInEdDir);

    auto missingAlter = TargetFolderFromSetupDat(L"D:\\Norvik", false, L"C:\\Norvik", false);
    ASSERT_TRUE(missingAlter);
    EXPECT_EQ(missingAlter->adrInstall, L"C:\\Norvik");
    EXPECT_TRUE(missingAlter->showInEdDir);

    // An update run keeps the folder of its command line.
    EXPECT_FALSE(TargetFolderFromSetupDat(L"", true, L"C:\\Norvik", true));
    // An alternative folder that exists gives a result even in an update run.
    EXPECT_TRUE(TargetFolderFromSetupDat(L"D:\\Norvik", true, L"C:\\Norvik", true));
}

// The item is the position on the language page, the language is the index of the message texts,
// and the two differ: Slovak is item 1 but index 3. Case does not matter, and an unknown or empty
// code falls back on Czech, which is 0 in both.
TEST(ApplySetupDat, ChoosesTheLanguageItemAndIndexFromInstallLang)
{
    const struct {
        const wchar_t* installLang;
        int item;
        std::uint8_t language;
    } cases[] = {
        {L"CZ", 0, 0}, {L"SK", 1, 3}, {L"en", 2, 1}, {L"De", 3, 2}, {L"PL", 0, 0}, {L"", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "InstallLang of " << std::wcslen(c.installLang) << " letters, item "
                                        << c.item);
        const TLanguageChoice choice = LanguageFromSetupDat(c.installLang);
        EXPECT_EQ(choice.radioItem, c.item);
        EXPECT_EQ(choice.language, c.language);
    }
}

// The height is the smaller of 782 and the work area less 50. A work area of 832 is the turning
// point, since 832 - 50 = 782; at 831 the window is already one pixel lower.
TEST(WizardWindowHeight, ShrinksToTheWorkAreaLess50BelowItsRoom)
{
    EXPECT_EQ(WizardWindowHeight(1040, 96), 782);
    EXPECT_EQ(WizardWindowHeight(832, 96), 782);
    EXPECT_EQ(WizardWindowHeight(831, 96), 781);
    EXPECT_EQ(WizardWindowHeight(800, 96), 750);
    // At 150 % the design lengths scale: 1173 high with a reserve of 75.
    EXPECT_EQ(WizardWindowHeight(1248, 144), 1173);
    EXPECT_EQ(WizardWindowHeight(1200, 144), 1125);
}

} // namespace
