/*
 * Runs the decoder that uses the system's code pages over whole descriptions, over the table of
 * known encodings and over bytes that are not valid text.
 */
#include "base/UnicodeConvert.h"
#include "setupdat/SetupDat.h"
#include "setupdat/SystemTextDecoder.h"
#include "support/TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <sstream>

using testing::HasSubstr;

// The descriptions that make_setupdat_fixtures.py wrote with iconv, read
// through the system's code pages as the program reads them.
TEST(DeclaredEncodingsWithDescriptions, EveryDescriptionReadsWithItsText)
{
    TSetupDatHooks hooks;
    hooks.decodeText = DecodeWithSystemCodePage;
    std::istringstream listing(ReadFile(SetupDatFixtureFolder() + L"declared-encodings.txt"));
    int read = 0;
    for (std::string line; std::getline(listing, line); ++read) {
        const std::string file = line.substr(0, line.find('\t'));
        // A line holds the file name, a tab and the expected text in UTF-8.
        const std::wstring text = WideFromUtf8(line.substr(line.find('\t') + 1));
        SCOPED_TRACE(file);
        // A fresh object for each file, so no value from the last one can pass for this one.
        TSetupDat setupDat(hooks);
        setupDat.ReadDescription(ReadFile(SetupDatFixtureFolder() + WideFromUtf8(file)));
        EXPECT_EQ(setupDat.DBName, text);
        EXPECT_EQ(setupDat.InstallPath, L"C:\\" + text);
    }
    // An empty listing would check nothing and pass, so at least ten files are required.
    EXPECT_GE(read, 10);
}

TEST(DeclaredEncodings, WindowsHasEveryCodePageOfTheTable)
{
    // The sample is plain ASCII and must come out unchanged under each encoding.
    for (const TTextEncoding& encoding : KnownTextEncodings())
        EXPECT_EQ(DecodeWithSystemCodePage("Norvik 3.1", encoding), L"Norvik 3.1") << encoding.name;
}

TEST(DeclaredEncodings, BytesThatAreNotTextInTheCodePageAreRefusedWithItsName)
{
    const TTextEncoding& shiftJis = *TextEncodingByName("Shift_JIS");
    // Two double-byte pairs give two characters. The 0x81 further down is a lead byte whose second
    // byte is missing.
    EXPECT_EQ(DecodeWithSystemCodePage("\x89\xef\x8c\x76", shiftJis), L"\u4f1a\u8a08");
    try {
        DecodeWithSystemCodePage("Norvik\x81", shiftJis);
        ADD_FAILURE() << "a lone lead byte was read";
    } catch (const std::runtime_error& error) {
        // The message carries the name in lower case, though the lookup used Shift_JIS.
        EXPECT_THAT(error.what(), HasSubstr("shift_jis"));
    }
}
