/*
 * Checks how a catalogue in ini form becomes the list of variants offered, and which of them
 * starts selected. A section supplies a caption and a URL; the URL is cut down to its address,
 * which travels with the item as its data. The selection is worked out apart from the list, from
 * an index and the item count.
 */
#include "wizard/VariantList.h"

#include <gtest/gtest.h>

namespace {

TEST(TStringValue, IsTheTrimmedAddressBeforeTheFirstSemicolon)
{
    // In the third row the cut at the first semicolon leaves a trailing blank, which must go too.
    const struct {
        const wchar_t* url;
        const wchar_t* value;
    } cases[] = {
        {L"https://example.test/dat/setup.dat;Default", L"https://example.test/dat/setup.dat"},
        {L" \thttps://example.test/setup.dat \t", L"https://example.test/setup.dat"},
        {L"https://example.test/a.dat ; b ; c", L"https://example.test/a.dat"},
        {L";Default", L""},
        {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(TStringValue(c.url).Value, c.value);
}

TEST(VariantItems, ListTheCatalogueUpToItsFirstGap)
{
    // The numbering has to run on from 1: Norvik3 is absent, so the list ends after two items and
    // Norvik4 is not reached. Norvik2 has no URL and is still listed, with an empty value.
    const std::vector<TVariantItem> items = VariantItems(DatsIniEntries(L"[Norvik1]\r\n"
                                                                        L"Name=Fenna 2026\r\n"
                                                                        L"URL=https://example.test/f.dat;Default\r\n"
                                                                        L"[Norvik2]\r\n"
                                                                        L"Name=Quillo 2026\r\n"
                                                                        L"[Norvik4]\r\n"
                                                                        L"Name=Never offered\r\n"
                                                                        L"URL=https://example.test/n.dat\r\n"));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Caption, L"   Fenna 2026");
    EXPECT_EQ(items[0].Data.Value, L"https://example.test/f.dat");
    EXPECT_EQ(items[1].Caption, L"   Quillo 2026");
    EXPECT_EQ(items[1].Data.Value, L"");

    EXPECT_TRUE(VariantItems(DatsIniEntries(L"[Other]\r\nName=x\r\n")).empty());
}

TEST(VariantSelection, SelectsTheItemChosenLastOrElseTheFirst)
{
    const struct {
        int idxVerzeSW, count;
        // Empty when there is nothing to select. An index outside 0 to count - 1 falls back to 0,
        // as 3 of 3 does.
        std::optional<int> selected;
    } cases[] = {
        {-1, 3, 0}, {0, 3, 0}, {2, 3, 2}, {1, 3, 1}, {3, 3, 0}, {5, 2, 0}, {-1, 0, std::nullopt}, {1, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "idxVerzeSW " << c.idxVerzeSW << " of " << c.count);
        EXPECT_EQ(VariantSelection(c.idxVerzeSW, c.count), c.selected);
    }
}

} // namespace
