#include "sql/DatabaseName.h"

#include <gtest/gtest.h>

namespace {

TEST(CheckDatabaseName, TakesUnicodeIdentifiersAndRefusesEverythingElse)
{
    using enum TDatabaseNameCheck;
    const struct {
        const wchar_t* name;
        TDatabaseNameCheck expected;
    } cases[] = {
        {L"NorvikPradel", Accepted},
        {L"_Norvik2026", Accepted},
        {L"_", Accepted},
        {L"Účetnictví_Příliš_žluťoučký_kůň", Accepted},
        {L"ěščřžýáíéúůďťňó", Accepted},
        {L"ĚŠČŘŽÝÁÍÉÚŮĎŤŇÓ", Accepted},
        {L"Straße", Accepted},
        {L"База2026", Accepted},        // Cyrillic letters (Lu, Ll)
        {L"数据库", Accepted},           // Lo
        {L"ǅemal", Accepted},           // Lt
        {L"Aʰ", Accepted},               // Lm
        {L"A٣", Accepted},               // an Arabic-Indic digit is Nd
        {L"2026Norvik", Invalid},        // starts with a digit
        {L"٣Norvik", Invalid},           // so does this one
        {L"Norvik Pradel", Invalid},
        {L"Norvik.Pradel", Invalid},
        {L"Norvik-Pradel", Invalid},
        {L" Norvik", Invalid},           // a leading blank counts: the name is checked as typed
        {L"Norvik ", Invalid},
        {L"Norvik;DROP", Invalid},
        {L"Norvik]", Invalid},
        {L"Norvik\u00B2", Invalid},      // superscript two is No, not Nd
        {L"e\u0301", Invalid},           // a combining mark is Mn, no letter
        {L"Norvik\u2160", Invalid},      // Roman numeral one is Nl
        {L"Nor\u00A0vik", Invalid},      // no-break space
        {L"Norvik\u200B", Invalid},      // zero-width space (Cf)
        {L"", Empty},
        {L"   ", Empty},
        {L"\t\r\n ", Empty},
        {L"\x1F\x01", Empty},            // every code up to 32 is trimmed
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckDatabaseName(c.name), c.expected) << "name of " << std::wcslen(c.name) << " characters";
}

TEST(CheckDatabaseName, RefusesControlCharactersAndNullInside)
{
    EXPECT_EQ(CheckDatabaseName(std::wstring(L"Nor\0vik", 7)), TDatabaseNameCheck::Invalid);
    EXPECT_EQ(CheckDatabaseName(L"Nor\nvik"), TDatabaseNameCheck::Invalid);
    EXPECT_EQ(CheckDatabaseName(L"Norvik\n"), TDatabaseNameCheck::Invalid);
}

TEST(CheckDatabaseName, RefusesALoneSurrogate)
{
    std::wstring name = L"Norvik";
    name.push_back(wchar_t(0xD800));
    EXPECT_EQ(CheckDatabaseName(name), TDatabaseNameCheck::Invalid);
}

}
