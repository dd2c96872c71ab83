/*
 * Builds the entries of the variant list and picks its initial selection.
 */
#include "wizard/VariantList.h"

#include "base/AsciiText.h"

// Without a semicolon find gives npos, so substr keeps the whole text.
TStringValue::TStringValue(std::wstring_view url)
    : Value(TrimmedIf(url.substr(0, url.find(L';')), [](wchar_t c) { return unsigned(c) <= 32; }))
{
}

std::vector<TVariantItem> VariantItems(const std::vector<TDatsIniEntry>& catalogue)
{
    std::vector<TVariantItem> items;
    for (const TDatsIniEntry& entry : catalogue) items.push_back({L"   " + entry.Name, TStringValue(entry.URL)});
    return items;
}

std::optional<int> VariantSelection(int idxVerzeSW, int itemCount)
{
    if (itemCount <= 0) return std::nullopt;
    // With 3 items, 2 stays 2, while 3 and -1 become 0.
    return (idxVerzeSW >= 1 && idxVerzeSW < itemCount) ? idxVerzeSW : 0;
}
