/*
 * Parses INI text once, in the constructor, into a map of sections that the two lookups then
 * search; both sides fold the names with AsciiLowered, without which a lookup would miss.
 */
#include "setupdat/IniText.h"

#include "base/AsciiText.h"

namespace {
std::wstring_view WithoutQuotes(std::wstring_view value)
{
    // The length check keeps a lone quote from counting as both its opening and its closing one.
    if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}
}

TIniText::TIniText(std::wstring_view text)
{
    // Null until the first header, so keys above it are dropped. Later headers leave the pointer
    // valid, since map nodes do not move.
    TValues* section = nullptr;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring_view::npos) end = text.size();
        std::wstring_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == L'\r') line.remove_suffix(1);
        line = Trimmed(line);
        if (line.empty() || line.front() == L';') continue;
        if (line.front() == L'[') {
            std::wstring_view name = line.substr(1);
            name = name.substr(0, name.find(L']'));
            section = &FSections.try_emplace(AsciiLowered(Trimmed(name))).first->second;
            continue;
        }
        size_t equals = line.find(L'=');
        if (!section || equals == std::wstring_view::npos) continue;
        // Cut at the first equals sign and trimmed before unquoting: a = " b=c " stores " b=c "
        // with its inner blanks. try_emplace keeps the value already there.
        section->try_emplace(AsciiLowered(Trimmed(line.substr(0, equals))),
                             WithoutQuotes(Trimmed(line.substr(equals + 1))));
    }
}

bool TIniText::SectionExists(std::wstring_view section) const
{
    return FSections.count(AsciiLowered(section)) != 0;
}

std::wstring TIniText::ReadString(std::wstring_view section, std::wstring_view key,
                                  const std::wstring& defaultValue) const
{
    auto foundSection = FSections.find(AsciiLowered(section));
    if (foundSection == FSections.end()) return defaultValue;
    auto foundKey = foundSection->second.find(AsciiLowered(key));
    return foundKey == foundSection->second.end() ? defaultValue : foundKey->second;
}
