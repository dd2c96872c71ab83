/*
 * Turns the numbered sections of a catalogue into a list, taking either text or a file whose bytes
 * are decoded first.
 */
#include "setupdat/DatsIni.h"

#include "setupdat/IniText.h"
#include "setupdat/LocalFile.h"
#include "setupdat/TextFileDecode.h"

std::vector<TDatsIniEntry> DatsIniEntries(std::wstring_view iniText)
{
    TIniText ini(iniText);
    std::vector<TDatsIniEntry> entries;
    // With only Norvik1 and Norvik3 present, the loop stops at 2 and returns one entry.
    for (int number = 1;; ++number) {
        std::wstring section = L"Norvik" + std::to_wstring(number);
        if (!ini.SectionExists(section)) break;
        entries.push_back({ini.ReadString(section, L"Name"), ini.ReadString(section, L"URL")});
    }
    return entries;
}

std::vector<TDatsIniEntry> ReadDatsIni(const std::wstring& fileName)
{
    std::optional<std::string> bytes = ReadFileBytes(fileName, MaxDatsIniSize);
    if (!bytes) return {};
    return DatsIniEntries(DecodeTextFile(*bytes));
}
