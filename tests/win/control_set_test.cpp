/*
 * Builds real windows from a table of control rows and checks where they land, what they say and
 * what a faulty table leaves behind. A row names its parent by text, and the tests fetch the
 * finished controls by name and type. Positions and translated captions are read back from
 * Windows, not from the control objects.
 */
#include "base/text/Messages.h"
#include "support/KitTestForm.h"
#include "ui/Button.h"
#include "ui/ControlSet.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/PageControl.h"
#include "ui/Panel.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {
using K = TControlKind;

// A row holds name, kind, parent, bounds, alignment and caption key. A null parent means the form
// itself; the named parents stand above their children. pnlOvladani gives just its height, 75,
// since docking to the bottom sets its width.
const TControlRow kFolderPage[] = {
    {L"pnlOvladani", K::Panel, nullptr, {0, 0, 0, 75}, TAlign::Bottom, noCaptionKey},
    {L"btnNext", K::Button, L"pnlOvladani", {0, 0, 130, 34}, TAlign::Right, msgNext},
    {L"btnPrevious", K::Button, L"pnlOvladani", {0, 0, 130, 34}, TAlign::Left, msgPrevious},
    {L"pgcInstall", K::PageControl, nullptr, {}, TAlign::Client, noCaptionKey},
    {L"tsLicence", K::TabSheet, L"pgcInstall", {}, TAlign::Client, noCaptionKey},
    {L"lblInstallDirectory", K::Label, L"tsLicence", {20, 30, 320, 50}, TAlign::None, msgInstallFolderLabel},
    {L"edDir", K::Edit, L"tsLicence", {20, 52, 380, 76}, TAlign::None, noCaptionKey},
};

std::wstring TextOf(const TControl& control)
{
    wchar_t text[128] = {};
    GetWindowTextW(control.Handle(), text, 128);
    return text;
}

// Restores Czech whatever a test switched to.
struct CzechAfterwards {
    // Runs also when a fatal assertion or an exception ends the test early.
    ~CzechAfterwards() { SetLanguageIndex(langCzech); }
};
}

TEST(ControlSet, BuildsEveryRowInItsParentAtItsBounds)
{
    TKitTestForm form;
    TControlSet set(form, kFolderPage);
    TEdit& folder = set.Get<TEdit>(L"edDir");
    TTabSheet& page = set.Get<TTabSheet>(L"tsLicence");
    EXPECT_EQ(folder.Parent(), &page);
    EXPECT_EQ(&page.PageControl(), &set.Get<TPageControl>(L"pgcInstall"));
    RECT r;
    GetWindowRect(folder.Handle(), &r);
    // A null source window means screen coordinates; the RECT is passed as two points.
    MapWindowPoints(nullptr, page.Handle(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 52);
    EXPECT_EQ(r.right, 380);

    GetWindowRect(set.Get<TButton>(L"btnNext").Handle(), &r);
    MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&r), 2);
    // The expected values rest on a client area of 400 by 300. The bar is 75 high, so the button
    // in it starts at 300 - 75 = 225.
    EXPECT_EQ(r.right, 400) << "docked right in the bar";
    EXPECT_EQ(r.top, 300 - 75);

    // A known name asked for as the wrong type fails just as an unknown name does.
    EXPECT_THROW(set.Get<TLabel>(L"edDir"), std::out_of_range) << "another kind";
    EXPECT_THROW(set.Get<TEdit>(L"edNoSuch"), std::out_of_range);
}

TEST(ControlSet, CaptionsFollowTheLanguageAndRowsWithoutAKeyKeepTheirText)
{
    CzechAfterwards restore;
    SetLanguageIndex(langCzech);
    TKitTestForm form;
    TControlSet set(form, kFolderPage);
    TEdit& folder = set.Get<TEdit>(L"edDir");
    folder.SetText(L"D:\\Norvik");
    EXPECT_EQ(TextOf(set.Get<TButton>(L"btnNext")), L"Další");
    EXPECT_EQ(TextOf(set.Get<TLabel>(L"lblInstallDirectory")), L"Instalační adresář");

    SetLanguageIndex(langEnglish);
    // Rewrites the captions of rows that have a key; edDir has none, so the text put into it
    // stays.
    set.Recaption();
    EXPECT_EQ(TextOf(set.Get<TButton>(L"btnNext")), L"Next");
    EXPECT_EQ(TextOf(set.Get<TButton>(L"btnPrevious")), L"Previous");
    EXPECT_EQ(TextOf(set.Get<TLabel>(L"lblInstallDirectory")), L"Installation directory");
    EXPECT_EQ(folder.Text(), L"D:\\Norvik");
}

TEST(ControlSet, ATableThatCannotBeBuiltBuildsNothing)
{
    TKitTestForm form;
    // The first row is valid, so a label left over from a half-done build would show up in
    // Children.
    const TControlRow orphan[] = {
        {L"lblA", K::Label, nullptr, {}, TAlign::None, msgNext},
        {L"edA", K::Edit, L"pnlMissing", {}, TAlign::None, noCaptionKey},
    };
    EXPECT_THROW(TControlSet(form, orphan), std::invalid_argument);
    EXPECT_TRUE(form.Children().empty());
}
