#include "wizard/InstallKinds.h"
#include "wizard/LanguageCaptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

class LanguageCaptionsTest : public testing::Test {
protected:
    void TearDown() override { SetLanguageIndex(langCzech); }
};

struct ExpectedRow {
    const wchar_t* control;
    std::optional<TMessageKey> key;  // none: the radio group's items are rebuilt
};

// The captions that every change of language sets, control by control.
const ExpectedRow CaptionsOfEveryLanguageChange[] = {
    {L"lblPopisSQL", msgSqlIntro},
    {L"lblVolbaDB", msgDatabaseChoice},
    {L"lblVolbaDBNet", msgDatabaseChoice},
    {L"rgVolbaDB", std::nullopt},
    {L"rgVolbaDBNet", std::nullopt},
    {L"lblVersioInfo", msgSystemFoundInFolder},
    {L"lblInstallDirectory", msgInstallFolderLabel},
    {L"lblDBName", msgDatabaseNameLabel},
    {L"lblNameDBNet", msgDatabaseNameLabel},
    {L"lblLocalMSSQL", msgChooseExistingSqlServer},
    {L"lblInstanceMSSQL", msgSqlVersionsAvailable},
    {L"btnInstallMSSQL", msgInstallChosenSqlVersion},
    {L"lblDownload", msgDownloadingChosenSqlVersion},
    {L"lblBackup", msgBackingUp},
    {L"lblFileName", msgFileNameLabel},
    {L"lblSumaryInstall", msgOverallProgress},
    {L"lblInstallNorvik", msgInstallingToFolder},
    {L"lblCopyFile", msgCopyingFile},
    {L"chkPlocha", msgShortcutDesktop},
    {L"chkStartMenu", msgShortcutStartMenu},
    {L"lblResultRecov", msgRestoreFromBackupDone},
    {L"lblRecovery", msgRestoringFromBackup},
    {L"lblFileNameRecov", msgFileNameLabel},
    {L"labTSQLNetFind", msgNetworkSqlHint},
    {L"Label1", msgInstallCompleted},
    {L"chkRunNorvik", msgRunAfterInstall},
    {L"btnPrevious", msgPrevious},
    {L"btnOK", msgOk},
    {L"btnBack", msgBack},
    {L"btnStop", msgStop},
    {L"btnInstalovat", msgInstall},
    {L"btnZnovuNacist", msgReload},
    {L"rbExistMSSQL", msgSqlOptionLocal},
    {L"rbNewMSSQL", msgSqlOptionNew},
    {L"rbNetMSSQL", msgSqlOptionNetwork},
    {L"labHotTelefon", msgHotlinePhone},
    {L"labHotEmail", msgHotlineMail},
    {L"labZalostDB", msgKnowledgeBase},
    {L"labPrirucka", msgManual},
    {L"labWeb", msgWeb},
};

TEST(LanguageCaptions, GiveEveryControlItsMessage)
{
    const std::vector<TCaptionRow>& rows = LanguageCaptions();
    ASSERT_EQ(rows.size(), std::size(CaptionsOfEveryLanguageChange));
    std::set<std::wstring> controls;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ExpectedRow& expected = CaptionsOfEveryLanguageChange[i];
        SCOPED_TRACE(testing::Message() << "row " << i);
        EXPECT_EQ(std::wstring(rows[i].control), expected.control);
        EXPECT_EQ(rows[i].key, expected.key);
        EXPECT_EQ(rows[i].kind == TCaptionKind::DatabaseChoiceItems, !expected.key);
        EXPECT_TRUE(controls.insert(rows[i].control).second) << "a control listed twice";
    }
}

TEST_F(LanguageCaptionsTest, TheFinishHeadingCarriesTheProductName)
{
    const auto label1 = std::find_if(LanguageCaptions().begin(), LanguageCaptions().end(),
                                     [](const TCaptionRow& row) { return std::wstring(row.control) == L"Label1"; });
    ASSERT_NE(label1, LanguageCaptions().end());
    EXPECT_EQ(CaptionText(*label1, tiPradel), L"Instalace systému Norvik Quillo byla úspěšně dokončena");
    EXPECT_EQ(FinishTitle(tiFennaUpdate), L"Instalace systému Norvik Fenna byla úspěšně dokončena");
    SetLanguageIndex(langEnglish);
    EXPECT_EQ(CaptionText(*label1, tiFenna), L"Norvik Fenna system has been successfully installed");
    EXPECT_EQ(FinishTitle(tiNorvikDemo), L"Norvik Quillo system has been successfully installed");
}

TEST(ProductName, FennaForItsKindsQuilloForTheOthers)
{
    EXPECT_EQ(ProductName(tiFenna), L"Norvik Fenna");
    EXPECT_EQ(ProductName(tiFennaUpdate), L"Norvik Fenna");
    EXPECT_EQ(ProductName(tiPradel), L"Norvik Quillo");
    EXPECT_EQ(ProductName(tiPradelUpdate), L"Norvik Quillo");
    EXPECT_EQ(ProductName(tiNorvikDemo), L"Norvik Quillo");
    EXPECT_EQ(ProductName(TTypeInstall(7)), L"Norvik");
}

TEST_F(LanguageCaptionsTest, DatabaseChoicesResetToTheEmptyDatabase)
{
    const struct {
        TTypeInstall kind;
        bool presetEnabled;
    } cases[] = {{tiFenna, true}, {tiFennaUpdate, true}, {tiPradel, true}, {tiPradelUpdate, false},
                 {tiNorvikDemo, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        const TDatabaseChoiceItems items = DatabaseChoiceItems(c.kind);
        EXPECT_EQ(items.presetEnabled, c.presetEnabled);
        EXPECT_EQ(items.selected, 1);
    }
    EXPECT_EQ(DatabaseChoiceItems(tiFenna).preset, L"   Přednastavená (naplněné základní číselníky)");
    SetLanguageIndex(langEnglish);
    EXPECT_EQ(DatabaseChoiceItems(tiFenna).empty, L"   Empty (master data filled by user)");
}

} // namespace
