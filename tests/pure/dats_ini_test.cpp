/*
 * Turns catalogue ini text into entry lists and compares them with the expected ones, first from
 * strings, then from files written in three encodings and at the size limit. Names flattens each
 * entry to one "name | address" string, so a single comparison covers contents, order and count.
 * One test goes below the entries to TIniText and its default values.
 */
#include "setupdat/DatsIni.h"
#include "setupdat/IniText.h"
#include "support/SetupDatFixtures.h"

#include <gtest/gtest.h>

namespace {
std::vector<std::wstring> Names(const std::vector<TDatsIniEntry>& entries)
{
    std::vector<std::wstring> names;
    for (const TDatsIniEntry& entry : entries) names.push_back(entry.Name + L" | " + entry.URL);
    return names;
}

using Lines = std::vector<std::wstring>;
}

TEST(DatsIniEntries, TakesNumberedSectionsUpToTheFirstGap)
{
    // The sections stand out of order: the result follows the numbers 1, 2 and not the place in
    // the text, and 4 is dropped because 3 is absent.
    EXPECT_EQ(Names(DatsIniEntries(L"[Norvik2]\nName=Druhý\nURL=https://www.norvik.cz/b/setup.dat\n"
                                   L"[Norvik1]\nName=První\nURL=https://www.norvik.cz/a/setup.dat\n"
                                   L"[Norvik4]\nName=Za mezerou\nURL=https://www.norvik.cz/d/setup.dat\n")),
              (Lines{L"První | https://www.norvik.cz/a/setup.dat", L"Druhý | https://www.norvik.cz/b/setup.dat"}));
    EXPECT_TRUE(DatsIniEntries(L"[Norvik2]\nName=x\n").empty());
    EXPECT_TRUE(DatsIniEntries(L"").empty());
}

TEST(DatsIniEntries, ReadsNamesAsWindowsIniFilesDo)
{
    // Section and key names match in any case and with blanks around them, quotes around a value
    // go, a semicolon inside it stays, and the first of a repeated key or section wins. A numbered
    // section without keys still gives an entry, with both fields empty.
    EXPECT_EQ(Names(DatsIniEntries(L"; katalog\r\n"
                                   L"[NORVIK1]\r\n"
                                   L"  name = Norvik Quillo  \r\n"
                                   L"url=\"https://www.norvik.cz/q/setup.dat;x\"\r\n"
                                   L"Name=repeated key is ignored\r\n"
                                   L"[ norvik2 ]\r\n"
                                   L"URL=https://www.norvik.cz/f/setup.dat\r\n"
                                   L"[Norvik1]\r\n"
                                   L"Name=repeated section is ignored\r\n"
                                   L"[Norvik3]")),
              (Lines{L"Norvik Quillo | https://www.norvik.cz/q/setup.dat;x", L" | https://www.norvik.cz/f/setup.dat",
                     L" | "}));
}

TEST(TIniText, DefaultsForMissingSectionsAndKeys)
{
    TIniText ini(L"[A]\nkey=value\nnoequals\n=empty name\n[B]\n");
    EXPECT_TRUE(ini.SectionExists(L"b"));
    EXPECT_FALSE(ini.SectionExists(L"C"));
    EXPECT_EQ(ini.ReadString(L"a", L"KEY"), L"value");
    // A line without an equals sign is no key, so the default comes back; a line that starts with
    // one is a key whose name is empty.
    EXPECT_EQ(ini.ReadString(L"A", L"noequals", L"default"), L"default");
    EXPECT_EQ(ini.ReadString(L"A", L"", L"default"), L"empty name");
    EXPECT_EQ(ini.ReadString(L"C", L"key", L"default"), L"default");
}

TEST(ReadDatsIni, ReadsTheFileInItsEncoding)
{
    TScratchFolder scratch;
    // The literals are split before "etnictv" because a hex escape swallows every hex digit that
    // follows, and "e" is one.
    std::string ansi = "[Norvik1]\r\nName=\xDA\xE8" "etnictv\xED\r\nURL=u\r\n";
    std::string utf8 = "\xEF\xBB\xBF[Norvik1]\nName=\xC3\x9A\xC4\x8D" "etnictv\xC3\xAD\nURL=u\n";
    std::string utf16("\xFF\xFE", 2);
    for (char16_t unit : std::u16string(u"[Norvik1]\nName=Účetnictví\nURL=u\n")) {
        // Low byte first, as the FF FE mark announces.
        utf16 += char(unit & 0xFF);
        utf16 += char(unit >> 8);
    }

    for (const std::string& bytes : {ansi, utf8, utf16})
        EXPECT_EQ(Names(ReadDatsIni(WriteScratchFile(scratch, "dats.ini", bytes))), (Lines{L"Účetnictví | u"}));
    EXPECT_TRUE(ReadDatsIni(scratch.Folder() + L"missing.ini").empty());
}

TEST(ReadDatsIni, AFileLargerThanAnyCatalogueHasNoEntries)
{
    TScratchFolder scratch;
    const std::string entry = "[Norvik1]\nName=n\nURL=u\n";
    const std::string padding = "\n;" + std::string(1000, 'x');
    std::string bytes = entry;
    while (bytes.size() + padding.size() <= MaxDatsIniSize) bytes += padding;
    EXPECT_EQ(Names(ReadDatsIni(WriteScratchFile(scratch, "at-the-bound.ini", bytes))), (Lines{L"n | u"}));
    // Brings the size to exactly one byte over the limit. The semicolons only lengthen the last
    // comment line, so nothing but the size can empty the result.
    bytes += std::string(MaxDatsIniSize + 1 - bytes.size(), ';');
    EXPECT_TRUE(ReadDatsIni(WriteScratchFile(scratch, "one-byte-more.ini", bytes)).empty());
}
