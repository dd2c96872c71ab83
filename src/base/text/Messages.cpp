/*
 * Keeps the current language and looks texts up in the message table by key and language.
 * SetLanguageIndex is the only writer of that state and keeps it within a row, so Text can index
 * without checking it. The remaining functions translate installation codes and radio button
 * positions to language indexes and back, without changing the current language.
 */
#include "base/text/Messages.h"

#include "base/text/MessageTable.h"

#include "base/AsciiText.h"

namespace {

std::uint8_t currentLanguage = langCzech;

// The language page's order; each caption is indented to clear the radio button.
constexpr const wchar_t* radioItems[LanguageCount] = {L"   Čeština", L"   Slovenčina", L"   English", L"   Deutsch"};
// Must stay in step with the captions above: item 1 is Slovak, whose index is 3.
constexpr std::uint8_t radioItemLanguage[LanguageCount] = {langCzech, langSlovak, langEnglish, langGerman};

} // namespace

std::uint8_t LanguageIndex()
{
    return currentLanguage;
}

void SetLanguageIndex(std::uint8_t index)
{
    currentLanguage = index < LanguageCount ? index : std::uint8_t{langCzech};
}

const wchar_t* Text(TMessageKey key)
{
    // The key is not checked, so it must be below msgKeyCount.
    return MessageTable[key].text[currentLanguage];
}

std::uint8_t LanguageFromInstallLang(const std::wstring& installLang)
{
    // The length is tested first because both characters are indexed below.
    if (installLang.size() != 2)
        return langCzech;
    // InstallLang codes are plain ASCII, so folding ASCII letters is enough.
    const std::wstring code{AsciiUpper(installLang[0]), AsciiUpper(installLang[1])};
    if (code == L"EN")
        return langEnglish;
    if (code == L"DE")
        return langGerman;
    if (code == L"SK")
        return langSlovak;
    return langCzech;
}

std::uint8_t LanguageFromRadioItem(int item)
{
    return (item >= 0 && item < LanguageCount) ? radioItemLanguage[item] : std::uint8_t{langCzech};
}

int RadioItemFromLanguage(std::uint8_t language)
{
    for (int item = 0; item < LanguageCount; ++item) {
        if (radioItemLanguage[item] == language)
            return item;
    }
    // An unknown language selects the first item, which is Czech.
    return 0;
}

const wchar_t* const* LanguageRadioItems()
{
    return radioItems;
}
