/*
 * Checks the message table and the mappings around it: which text a key gives in each language,
 * and how install codes and radio items turn into languages. The chosen language is one setting
 * shared by the whole process, so what Text returns depends on the last SetLanguageIndex call.
 * Table tests therefore go through TextIn, which sets the language and looks the text up in one
 * step, and the fixture puts Czech back after each test. Czech is the reference that the other
 * languages are measured against. The mapping tests run without the fixture.
 */
#include "base/text/Messages.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

constexpr TLanguage AllLanguages[] = {langCzech, langEnglish, langGerman, langSlovak};

// Every test leaves the process in Czech, the language start-up relies on.
class MessagesTest : public testing::Test {
protected:
    void TearDown() override { SetLanguageIndex(langCzech); }

    // Leaves the given language selected. The result is a copy, so it can still be compared after
    // the next call has switched to another language.
    static std::wstring TextIn(TLanguage language, TMessageKey key)
    {
        SetLanguageIndex(language);
        return Text(key);
    }
};

int Occurrences(const std::wstring& text, const std::wstring& part)
{
    int count = 0;
    // The search resumes behind each match, so matches do not overlap. The part must not be empty,
    // or the position would never advance.
    for (auto at = text.find(part); at != std::wstring::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

std::wstring LineBreaks(const std::wstring& text)
{
    // Keeps the breaks in their order, so "\n\r" and "\r\n" count as different shapes even though
    // both hold the same two characters.
    std::wstring breaks;
    for (wchar_t c : text) {
        if (c == L'\n' || c == L'\r')
            breaks += c;
    }
    return breaks;
}

std::size_t LeadingBlanks(const std::wstring& text)
{
    // A text of nothing but blanks counts with its full length. "   Deutsch" gives 3.
    const auto first = text.find_first_not_of(L' ');
    return first == std::wstring::npos ? text.size() : first;
}

bool EndsWithBlank(const std::wstring& text)
{
    return !text.empty() && text.back() == L' ';
}

TEST_F(MessagesTest, EveryRowKeepsTheCzechShapeInAllLanguages)
{
    for (int k = 0; k < msgKeyCount; ++k) {
        const auto key = static_cast<TMessageKey>(k);
        // Fetched before the inner loop, because each TextIn call there changes the language.
        const std::wstring czech = TextIn(langCzech, key);
        for (TLanguage language : AllLanguages) {
            SCOPED_TRACE(testing::Message() << "key " << k << ", language " << int(language));
            const std::wstring text = TextIn(language, key);
            // An empty text ends the whole test here, while the checks below only record a failure
            // and go on to the next language.
            ASSERT_FALSE(text.empty());
            // A translation must take as many arguments as the Czech text, since the same call
            // fills in both. The "&" count below keeps a shortcut letter from being lost or added
            // in a caption.
            EXPECT_EQ(Occurrences(text, L"%s"), Occurrences(czech, L"%s"));
            EXPECT_EQ(LineBreaks(text), LineBreaks(czech));
            EXPECT_EQ(Occurrences(text, L"&"), Occurrences(czech, L"&"));
            EXPECT_EQ(LeadingBlanks(text), LeadingBlanks(czech));
            EXPECT_EQ(EndsWithBlank(text), EndsWithBlank(czech));
        }
    }
}

struct SpotCheck {
    TMessageKey key;
    TLanguage language;
    const wchar_t* text;
};

TEST_F(MessagesTest, TextsStandExactlyAsTheProgramShowsThem)
{
    // Spelling, doubled blanks and the order of \r and \n are pinned as they stand, so whoever
    // edits one of these texts in the table must edit its row here too.
    const SpotCheck checks[] = {
        {msgAlreadyRunning, langCzech, L"Instalace je již spuštěna"},
        {msgNotEnoughDiskSpace, langEnglish, L"Not enought disk space\n\rRequired space: %s MB"},
        {msgNotEnoughDiskSpace, langCzech, L"Nedostatek volného místa na disku.\n\rPožadované místo: %s MB"},
        {msgNotEnoughDiskSpace, langGerman, L"Unzureichender Speicherplatz.\n\rVerlangter Speicherplatz: %s MB"},
        {msgManual, langEnglish, L"Maunual: "},
        {msgSetupDatNotFound, langEnglish, L"Installation not found file \"setup.dat\""},
        {msgSetupDatNotFound, langSlovak, L"Inštalácia nenašla súbor \"setup.dat\""},
        {msgShortcutDesktop, langCzech, L"   Vytvořit zástupce na Ploše"},
        {msgShortcutStartMenu, langEnglish, L"   Create shortcut on \"Start menu\""},
        {msgDatabaseChoice, langEnglish, L"   The database option  "},
        {msgBackupNoDiskSpace, langEnglish,
         L"Failed attempt to back up previous version of NORVIK (%s). \r\nNo disk space."},
        {msgInstallErrorRestoreQuestion, langCzech,
         L"Při instalaci nastala chyba: \n\r %s \n\r\n\r Instalace bude přerušena. \n\r Obnovit puvodní verzi ze "
         L"zálohy"},
        {msgSqlIntro, langEnglish,
         L"Data of NORVIK system are stored in a SQL database. \rThe installation requires you to determine which "
         L"Microsoft SQL Server \ryou want to use. You have the following choices:"},
        {msgErrorCode, langCzech, L"Kód chyby :"},
        {msgQuitButton, langGerman, L"Benden"},
        {msgRetry, langGerman, L"&Repetieren"},
        {msgYes, langSlovak, L"&Áno"},
        {msgFinish, langEnglish, L"Close"},
        {msgError, langCzech, L"Chyba"},
    };
    for (const auto& check : checks) {
        SCOPED_TRACE(testing::Message() << "key " << int(check.key) << ", language " << int(check.language));
        // TextIn returns a std::wstring, so this compares characters and not addresses.
        EXPECT_EQ(TextIn(check.language, check.key), check.text);
    }
}

TEST_F(MessagesTest, LanguageIndexSwitchesEveryLaterLookup)
{
    // Holds only if nothing before this test left another language selected, which is what
    // TearDown ensures.
    EXPECT_EQ(LanguageIndex(), langCzech);
    const wchar_t* czech = Text(msgNext);
    EXPECT_STREQ(czech, L"Další");
    // With two plain pointers EXPECT_EQ compares addresses, unlike EXPECT_STREQ above.
    EXPECT_EQ(Text(msgNext), czech) << "a lookup must return the stored text, not a copy";

    SetLanguageIndex(langEnglish);
    EXPECT_STREQ(Text(msgNext), L"Next");
    SetLanguageIndex(langGerman);
    EXPECT_STREQ(Text(msgNext), L"Weiter");
    SetLanguageIndex(langSlovak);
    EXPECT_EQ(LanguageIndex(), langSlovak);
    EXPECT_STREQ(Text(msgNext), L"Ďalší");

    // An index outside the four languages selects Czech. English is set before 255 is tried, so
    // that falling back can be told from leaving the language as it was.
    SetLanguageIndex(4);
    EXPECT_EQ(LanguageIndex(), langCzech);
    SetLanguageIndex(langEnglish);
    SetLanguageIndex(255);
    EXPECT_STREQ(Text(msgNext), L"Další");
}

TEST(LanguageFromInstallLang, MapsCodesWithoutRegardToCase)
{
    // Only the exact two letters count, in either case. "ENG", " EN" and "E" show that neither a
    // prefix, nor a blank in front, nor a single letter is enough; whatever is not recognised
    // gives Czech.
    const std::pair<const wchar_t*, std::uint8_t> cases[] = {
        {L"CZ", langCzech}, {L"cz", langCzech},   {L"EN", langEnglish}, {L"en", langEnglish},
        {L"De", langGerman}, {L"sK", langSlovak}, {L"GB", langCzech},   {L"", langCzech},
        {L"ENG", langCzech}, {L" EN", langCzech}, {L"E", langCzech},
    };
    for (const auto& [code, language] : cases)
        EXPECT_EQ(LanguageFromInstallLang(code), language) << "\"" << code << "\"";
}

TEST(LanguageRadioGroup, ListsCzechAndSlovakFirst)
{
    const wchar_t* const* items = LanguageRadioItems();
    EXPECT_STREQ(items[0], L"   Čeština");
    EXPECT_STREQ(items[1], L"   Slovenčina");
    EXPECT_STREQ(items[2], L"   English");
    EXPECT_STREQ(items[3], L"   Deutsch");

    // Radio items stand in another order than AllLanguages, so an item number must not be used as
    // a language. Item 1 is Slovak, and Slovak must lead back to item 1.
    const std::uint8_t languageOfItem[] = {langCzech, langSlovak, langEnglish, langGerman};
    for (int item = 0; item < 4; ++item) {
        EXPECT_EQ(LanguageFromRadioItem(item), languageOfItem[item]) << "item " << item;
        EXPECT_EQ(RadioItemFromLanguage(languageOfItem[item]), item) << "item " << item;
    }
    EXPECT_EQ(LanguageFromRadioItem(-1), langCzech);
    EXPECT_EQ(LanguageFromRadioItem(4), langCzech);
}

} // namespace
