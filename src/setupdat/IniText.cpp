#include "setupdat/IniText.h"

namespace {
std::wstring Folded(std::wstring_view name)
{
    std::wstring folded(name);
    for (wchar_t& c : folded)
        if (c >= L'A' && c <= L'Z') c = wchar_t(c - L'A' + L'a');
    return folded;
}

std::wstring_view Trimmed(std::wstring_view text)
{
    size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring_view::npos) return {};
    size_t last = text.find_last_not_of(L" \t");
    return text.substr(first, last - first + 1);
}

std::wstring_view WithoutQuotes(std::wstring_view value)
{
    if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}
}

TIniText::TIniText(std::wstring_view text)
{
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
            section = &FSections.try_emplace(Folded(Trimmed(name))).first->second;
            continue;
        }
        size_t equals = line.find(L'=');
        if (!section || equals == std::wstring_view::npos) continue;
        section->try_emplace(Folded(Trimmed(line.substr(0, equals))),
                             WithoutQuotes(Trimmed(line.substr(equals + 1))));
    }
}

bool TIniText::SectionExists(std::wstring_view section) const
{
    return FSections.count(Folded(section)) != 0;
}

std::wstring TIniText::ReadString(std::wstring_view section, std::wstring_view key,
                                  const std::wstring& defaultValue) const
{
    auto foundSection = FSections.find(Folded(section));
    if (foundSection == FSections.end()) return defaultValue;
    auto foundKey = foundSection->second.find(Folded(key));
    return foundKey == foundSection->second.end() ? defaultValue : foundKey->second;
}
