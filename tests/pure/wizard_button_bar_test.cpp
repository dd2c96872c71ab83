/*
 * Checks the wizard's button bar as plain data: which buttons a set shows, which set a page and
 * state get, what the Next button says and whether it is enabled, and where visible buttons stand.
 * Shown turns a set into the buttons it shows, so tests compare whole sets and notice a button too
 * many as well as one missing. Widths come from a fixed pitch or a table, which keeps the expected
 * pixels independent of fonts. The language is shared state, and the ButtonCaptions fixture puts
 * it back to Czech.
 */
#include "wizard/ButtonBar.h"
#include "wizard/NextButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

using enum TBarButton;

// Shown asks only about the buttons listed here; one left out would go unnoticed in its
// comparisons.
constexpr TBarButton AllButtons[] = {btnUpdate, btnNext, btnInstalovat, btnStopDownload,
                                     btnOK,     btnBack, btnStop,       btnPrevious};

std::set<TBarButton> Shown(TButtonsVisible set)
{
    std::set<TBarButton> shown;
    for (TBarButton button : AllButtons)
        if (ShowsButton(set, button)) shown.insert(button);
    return shown;
}

// A fixed-pitch stand-in for the button font: 10 pixels a character.
int FixedPitch(const std::wstring& caption)
{
    return int(caption.size()) * 10;
}

class ButtonCaptions : public testing::Test {
protected:
    // Runs after a failed assertion too, so an English test cannot leak its language into those
    // that follow.
    void TearDown() override { SetLanguageIndex(langCzech); }
};

TEST(VisibleButton, ShowsExactlyTheButtonsOfTheSet)
{
    EXPECT_TRUE(Shown({}).empty());
    EXPECT_EQ(Shown({btvNext}), (std::set{btnNext}));
    EXPECT_EQ(Shown({btvPrevious, btvInstall}), (std::set{btnPrevious, btnInstalovat}));
    EXPECT_EQ(Shown({btvUpdate, btvOK, btvStop, btvStopDownload}),
              (std::set{btnUpdate, btnOK, btnStop, btnStopDownload}));
    // Back has no identifier: not even btvShowAll shows it.
    EXPECT_EQ(Shown({btvShowAll}),
              (std::set{btnUpdate, btnNext, btnInstalovat, btnStopDownload, btnOK, btnStop, btnPrevious}));
}

TEST(ShowButtons, GivesEachPageAndStateItsSet)
{
    // The state matters for the pages listed twice: tsSQLInstall swaps Previous and Next for
    // btnStopDownload in state 1, and tsObnova shows nothing until state 1 brings Next.
    const struct {
        TWizardPage page;
        int state;
        std::set<TBarButton> shown;
    } cases[] = {
        {tsJazyk, 0, {btnNext}},
        {tsVolbaSW, 0, {btnPrevious, btnNext}},
        {tsLicence, 0, {btnPrevious, btnNext}},
        {tsSQLVolba, 0, {btnPrevious, btnNext}},
        {tsSQL, 0, {btnPrevious, btnNext}},
        {tsSQLNet, 0, {btnPrevious, btnNext}},
        {tsSQLInstall, 0, {btnPrevious, btnNext}},
        {tsSQLInstall, 1, {btnStopDownload}},
        {tsZaloha, 0, {btnStop}},
        {tsCopyFiles, 1, {btnStop}},
        {tsUkonceni, 0, {btnNext}},
        {tsObnova, 0, {}},
        {tsObnova, 1, {btnNext}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << int(c.page) << ", state " << c.state);
        EXPECT_EQ(Shown(ButtonsFor(c.page, c.state)), c.shown);
    }
}

TEST(UpdateNextButton, CaptionAndEnablingFollowThePageAndItsState)
{
    // An empty caption is an expectation of its own: UpdateNextButton names no text for that road.
    // On tsSQLVolba without a choice the button is still enabled and shown, while on tsLicence
    // show is false and the enabling is left to the version check.
    const struct {
        const char* road;
        TWizardPage page;
        TNextButtonState state;
        std::optional<TMessageKey> caption;
        TNextEnabling enabling;
        bool show;
    } cases[] = {
        {"language", tsJazyk, {}, msgNext, TNextEnabling::Enabled, true},
        {"variant", tsVolbaSW, {}, msgNext, TNextEnabling::Enabled, true},
        {"new folder", tsLicence, {}, msgConfigureSqlServer, TNextEnabling::ByVersionCheck, false},
        {"update folder", tsLicence, {.updateVerion = true}, msgUpdateVersion, TNextEnabling::ByVersionCheck, false},
        {"local server", tsSQLVolba, {.sqlChoice = TSqlChoice::ExistingLocal}, msgSelectSqlServer,
         TNextEnabling::Enabled, true},
        {"new server", tsSQLVolba, {.sqlChoice = TSqlChoice::NewServer}, msgSqlServerInstallation,
         TNextEnabling::Enabled, true},
        {"network server", tsSQLVolba, {.sqlChoice = TSqlChoice::Network}, msgSearchSqlServer,
         TNextEnabling::Enabled, true},
        {"no SQL choice", tsSQLVolba, {}, std::nullopt, TNextEnabling::Enabled, true},
        {"empty instance list", tsSQL, {}, msgInstallNorvik, TNextEnabling::Disabled, true},
        {"instance selected", tsSQL, {.listHasSelection = true}, msgInstallNorvik, TNextEnabling::Enabled, true},
        {"no network server", tsSQLNet, {}, msgInstallNorvik, TNextEnabling::Disabled, true},
        {"network server chosen", tsSQLNet, {.listHasSelection = true}, msgInstallNorvik, TNextEnabling::Enabled,
         true},
        {"no SQL variant", tsSQLInstall, {}, msgInstallSqlServer, TNextEnabling::Disabled, true},
        {"SQL variant chosen", tsSQLInstall, {.listHasSelection = true}, msgInstallSqlServer,
         TNextEnabling::Enabled, true},
        {"finish", tsUkonceni, {}, msgFinish, TNextEnabling::Enabled, true},
        {"recovery", tsObnova, {}, msgFinish, TNextEnabling::Enabled, true},
        {"backup", tsZaloha, {}, std::nullopt, TNextEnabling::Unchanged, false},
        {"copy", tsCopyFiles, {}, std::nullopt, TNextEnabling::Unchanged, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        const TNextButton next = UpdateNextButton(c.page, c.state);
        EXPECT_EQ(next.caption, c.caption);
        EXPECT_EQ(next.enabling, c.enabling);
        EXPECT_EQ(next.show, c.show);
        // Expected from the page, not the table: of these pages tsSQLVolba alone asks for it.
        EXPECT_EQ(next.remeasureAlways, c.page == tsSQLVolba);
    }
}

TEST_F(ButtonCaptions, InEnglishEachButtonIsItsOwnCaptionPlus50Wide)
{
    // Has to come before the calls of Text, which give the caption in the language set here.
    SetLanguageIndex(langEnglish);
    const std::wstring next = Text(*UpdateNextButton(tsJazyk, {}).caption);
    EXPECT_EQ(next, L"Next");
    // 4 characters of 10 pixels plus 50 make 90; Previous, with 8, comes to 130 below.
    EXPECT_EQ(ButtonWidthFor(next, FixedPitch), 90);

    const auto previous = std::find_if(BarButtons().begin(), BarButtons().end(),
                                       [](const TBarButtonDesign& b) { return b.button == btnPrevious; });
    // Fatal on failure, because the lines below dereference the iterator.
    ASSERT_NE(previous, BarButtons().end());
    EXPECT_EQ(Text(*previous->caption), std::wstring(L"Previous"));
    EXPECT_EQ(ButtonWidthFor(Text(*previous->caption), FixedPitch), 130);
}

TEST_F(ButtonCaptions, StopDownloadAndUpdateKeepTheirDesignCaptionAndWidth)
{
    for (const TBarButtonDesign& design : BarButtons()) {
        const bool designOnly = design.button == btnStopDownload || design.button == btnUpdate;
        SCOPED_TRACE(testing::Message() << "button " << int(design.button));
        // Next is exempt: both sides are false for it whether or not its design has a caption key,
        // since UpdateNextButton supplies its text by page.
        EXPECT_EQ(!design.caption && design.button != btnNext, designOnly);
        // The name is wrapped in a std::wstring so that characters are compared and not addresses.
        const bool resized = std::any_of(ResizedButtons().begin(), ResizedButtons().end(),
                                         [&](const wchar_t* name) { return std::wstring(name) == design.name; });
        EXPECT_EQ(resized, !designOnly);
    }
    const auto stopDownload = std::find_if(BarButtons().begin(), BarButtons().end(),
                                           [](const TBarButtonDesign& b) { return b.button == btnStopDownload; });
    EXPECT_EQ(std::wstring(stopDownload->designCaption), L"Přerušit stahování");
    EXPECT_EQ(stopDownload->designWidth, 173);
}

// Worked through for a bar 728 wide: Next, 120 wide, starts at 728 - 3 - 120 = 605. Installovat,
// 110 wide, ends 6 pixels before it and starts at 605 - 6 - 110 = 489; with Next hidden it starts
// at 728 - 3 - 110 = 615.
TEST(ButtonBarLayout, VisibleButtonsCloseUpTowardsTheirEdge)
{
    const std::map<TBarButton, int> widths = {{btnPrevious, 90}, {btnNext, 120}, {btnInstalovat, 110},
                                              {btnStop, 100}, {btnStopDownload, 173}};
    // A button missing from the table counts as 100 wide.
    auto width = [&](TBarButton button) { return widths.count(button) ? widths.at(button) : 100; };
    // Returns the left edge of each placed button; comparing the whole map also shows that a
    // hidden button gets no placement.
    auto placementsOf = [&](std::set<TBarButton> visible) {
        std::map<TBarButton, int> lefts;
        for (const TBarPlacement& p :
             ArrangeButtonBar(728, [&](TBarButton b) { return visible.count(b) > 0; }, width))
            lefts[p.button] = p.left;
        return lefts;
    };

    // A single right-hand button sits at the right edge, 3 pixels in.
    EXPECT_EQ(placementsOf({btnNext}), (std::map<TBarButton, int>{{btnNext, 605}}));
    // Stop keeps to the right edge as well: 728 - 3 - 100.
    EXPECT_EQ(placementsOf({btnStop}), (std::map<TBarButton, int>{{btnStop, 625}}));
    // Previous docks at the left edge; Installovat stands inside Next.
    EXPECT_EQ(placementsOf({btnPrevious, btnNext, btnInstalovat}),
              (std::map<TBarButton, int>{{btnPrevious, 3}, {btnNext, 605}, {btnInstalovat, 489}}));
    // Hidden Next takes no room: Installovat moves to the edge.
    EXPECT_EQ(placementsOf({btnPrevious, btnInstalovat}),
              (std::map<TBarButton, int>{{btnPrevious, 3}, {btnInstalovat, 615}}));
}

} // namespace
