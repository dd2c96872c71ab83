#include "engine/ArchivePath.h"

#include <gtest/gtest.h>

namespace {
struct Case {
    const wchar_t* entry;
    const wchar_t* expected;  // nullptr: refused
};

const Case cases[] = {
    {L"Norvik.EXE", L"C:\\Norvik\\Norvik.EXE"},
    {L"Lang/cs/texts.ini", L"C:\\Norvik\\Lang\\cs\\texts.ini"},
    {L"Lang\\en\\texts.ini", L"C:\\Norvik\\Lang\\en\\texts.ini"},
    {L"Reports/", L"C:\\Norvik\\Reports\\"},
    {L"..data/file.txt", L"C:\\Norvik\\..data\\file.txt"},
    {L"Příručka/Úvod.pdf", L"C:\\Norvik\\Příručka\\Úvod.pdf"},
    {L"COMET.dll", L"C:\\Norvik\\COMET.dll"},
    // Names that would put a file elsewhere, or that Windows reads as something else.
    {L"", nullptr},
    {L"/", nullptr},
    {L"../outside.txt", nullptr},
    {L"a/../../outside.txt", nullptr},
    {L"a/..", nullptr},
    {L"./a.txt", nullptr},
    {L"a//b.txt", nullptr},
    {L"/Windows/system.ini", nullptr},
    {L"\\Windows\\system.ini", nullptr},
    {L"\\\\server\\share\\x", nullptr},
    {L"C:\\Windows\\x.dll", nullptr},
    {L"C:x.dll", nullptr},
    {L".. /outside.txt", nullptr},
    {L"... /outside.txt", nullptr},
    {L"name./x", nullptr},
    {L"CON", nullptr},
    {L"sub/nul.txt", nullptr},
    {L"Com1.log", nullptr},
    {L"LPT9", nullptr},
    {L"aux.tar.gz", nullptr},
    {L"file.txt:stream", nullptr},
    {L"what?.txt", nullptr},
    {L"tab\tname.txt", nullptr},
};
}

TEST(JoinArchivePath, KeepsEveryEntryUnderItsBaseFolder)
{
    for (const Case& c : cases) {
        const auto joined = JoinArchivePath(L"C:\\Norvik", c.entry);
        if (c.expected)
            EXPECT_EQ(joined, std::wstring(c.expected)) << testing::PrintToString(std::wstring(c.entry));
        else
            EXPECT_EQ(joined, std::nullopt) << testing::PrintToString(std::wstring(c.entry));
    }
}

TEST(JoinArchivePath, ABaseEndingInABackslashGetsNoSecond)
{
    EXPECT_EQ(JoinArchivePath(L"C:\\Norvik\\", L"a.txt"), L"C:\\Norvik\\a.txt");
    EXPECT_EQ(JoinArchivePath(L"\\\\server\\share\\Norvik", L"a.txt"), L"\\\\server\\share\\Norvik\\a.txt");
}
