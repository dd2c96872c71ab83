/*
 * Checks that CheckControlTable accepts a well-formed table of control rows and refuses malformed
 * ones with an exact message. Both tests go through Refusal, which turns the outcome into a string
 * they can compare. Whole messages are compared, so rewording one in CheckControlTable means
 * changing it here too.
 */
#include "ui/ControlTable.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {
using K = TControlKind;

// Gives an empty string for an accepted table, else the message. Only std::invalid_argument counts
// as a refusal; another exception escapes and fails the test.
std::string Refusal(const std::vector<TControlRow>& rows)
{
    try {
        CheckControlTable(rows);
        return "";
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
}
}

TEST(ControlTable, APageOfControlsIsBuildable)
{
    // Parents stand above their children, and a null parent puts a row at the top level, which two
    // rows here share.
    const std::vector<TControlRow> rows = {
        {L"pgcInstall", K::PageControl, nullptr, {0, 0, 764, 543}, TAlign::Top, noCaptionKey},
        {L"tsLicence", K::TabSheet, L"pgcInstall", {}, TAlign::Client, noCaptionKey},
        {L"lblInstallDirectory", K::Label, L"tsLicence", {40, 40, 300, 60}, TAlign::None, msgInstallFolderLabel},
        {L"edDir", K::Edit, L"tsLicence", {40, 64, 600, 88}, TAlign::None, noCaptionKey},
        {L"pnlOvladani", K::Panel, nullptr, {0, 0, 0, 75}, TAlign::Bottom, noCaptionKey},
        {L"btnNext", K::Button, L"pnlOvladani", {0, 0, 130, 34}, TAlign::Right, msgNext},
    };
    EXPECT_EQ(Refusal(rows), "");
}

TEST(ControlTable, RefusesATableThatCannotBeBuilt)
{
    struct Case {
        const char* what;
        std::vector<TControlRow> rows;
        // The row's name stands between "control " and the colon, so an empty name gives "control
        // : has no name".
        std::string refusal;
    };
    // Each table is meant to break one rule; the two page control cases approach the same rule
    // from opposite sides and share its message.
    const Case cases[] = {
        {"a name twice",
         {{L"lblA", K::Label, nullptr, {}, TAlign::None, msgNext}, {L"lblA", K::Label, nullptr, {}, TAlign::None, msgNext}},
         "control lblA: is named twice"},
        {"a parent below its child",
         {{L"lblA", K::Label, L"pnlA", {}, TAlign::None, msgNext}, {L"pnlA", K::Panel, nullptr, {}, TAlign::None, noCaptionKey}},
         "control lblA: its parent is not a row above it"},
        {"a parent that holds nothing",
         {{L"lblA", K::Label, nullptr, {}, TAlign::None, msgNext}, {L"edA", K::Edit, L"lblA", {}, TAlign::None, noCaptionKey}},
         "control edA: its parent cannot hold controls"},
        {"a page outside a page control",
         {{L"pnlA", K::Panel, nullptr, {}, TAlign::None, noCaptionKey}, {L"tsA", K::TabSheet, L"pnlA", {}, TAlign::Client, noCaptionKey}},
         "control tsA: pages, and only pages, belong in a page control"},
        {"a label straight in a page control",
         {{L"pgcA", K::PageControl, nullptr, {}, TAlign::Client, noCaptionKey}, {L"lblA", K::Label, L"pgcA", {}, TAlign::None, msgNext}},
         "control lblA: pages, and only pages, belong in a page control"},
        {"no name", {{L"", K::Label, nullptr, {}, TAlign::None, msgNext}}, "control : has no name"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, and c.what tells which case failed.
    for (const Case& c : cases) EXPECT_EQ(Refusal(c.rows), c.refusal) << c.what;
}
