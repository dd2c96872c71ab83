#pragma once
#include "setupdat/DatsIni.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The value an item of rgVerzeSW carries: the web address of the variant's
// setup.dat, the part of the catalogue's URL before the first semicolon.
struct TStringValue {
    explicit TStringValue(std::wstring_view url);
    std::wstring Value;
};

struct TVariantItem {
    std::wstring Caption;  // three blanks and the variant's Name
    TStringValue Data;
};
std::vector<TVariantItem> VariantItems(const std::vector<TDatsIniEntry>& catalogue);

// The item selected when the page is built: the one chosen last (idxVerzeSW)
// when it is in the list, else the first; none for an empty list.
std::optional<int> VariantSelection(int idxVerzeSW, int itemCount);
