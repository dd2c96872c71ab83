/*
 * Checks the captions that depend on the language or on the kind of installation: the finish
 * heading, the product name and the two database choices. The texts are built from the current
 * language at the moment of the call, so a test switches the language and calls again. The fixture
 * then restores Czech for the tests that follow.
 */
#include "wizard/InstallKinds.h"
#include "wizard/LanguageCaptions.h"

#include <gtest/gtest.h>

namespace {

class LanguageCaptionsTest : public testing::Test {
protected:
    void TearDown() override { SetLanguageIndex(langCzech); }
};

TEST_F(LanguageCaptionsTest, TheFinishHeadingCarriesTheProductName)
{
    EXPECT_EQ(FinishTitle(tiPradel), L"Instalace systému Norvik Quillo byla úspěšně dokončena");
    EXPECT_EQ(FinishTitle(tiFennaUpdate), L"Instalace systému Norvik Fenna byla úspěšně dokončena");
    SetLanguageIndex(langEnglish);
    EXPECT_EQ(FinishTitle(tiFenna), L"Norvik Fenna system has been successfully installed");
    EXPECT_EQ(FinishTitle(tiNorvikDemo), L"Norvik Quillo system has been successfully installed");
}

TEST(ProductName, FennaForItsKindsQuilloForTheOthers)
{
    EXPECT_EQ(ProductName(tiFenna), L"Norvik Fenna");
    EXPECT_EQ(ProductName(tiFennaUpdate), L"Norvik Fenna");
    EXPECT_EQ(ProductName(tiPradel), L"Norvik Quillo");
    EXPECT_EQ(ProductName(tiPradelUpdate), L"Norvik Quillo");
    EXPECT_EQ(ProductName(tiNorvikDemo), L"Norvik Quillo");
    // A value that is none of the five kinds gets the bare name without a product.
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
        // The empty database is the second item, counted from 0. It is selected for every kind, so
        // the selection stays valid where the preset item is disabled, as for tiPradelUpdate and
        // tiNorvikDemo.
        EXPECT_EQ(items.selected, 1);
    }
    EXPECT_EQ(DatabaseChoiceItems(tiFenna).preset, L"   Přednastavená (naplněné základní číselníky)");
    SetLanguageIndex(langEnglish);
    EXPECT_EQ(DatabaseChoiceItems(tiFenna).empty, L"   Empty (master data filled by user)");
}

} // namespace
