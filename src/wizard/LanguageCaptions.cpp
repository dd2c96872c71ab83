/*
 * Builds the two database choices in the current language and decides whether the preset one can
 * be picked.
 */
#include "wizard/LanguageCaptions.h"

namespace {
// The items are indented to clear the radio button.
constexpr const wchar_t* ItemIndent = L"   ";
}

TDatabaseChoiceItems DatabaseChoiceItems(TTypeInstall installType)
{
    TDatabaseChoiceItems items;
    items.preset = std::wstring(ItemIndent) + Text(msgDatabasePreset);
    items.empty = std::wstring(ItemIndent) + Text(msgDatabaseEmpty);
    // tiPradelUpdate and tiNorvikDemo are not in this list, so their preset item is disabled; the
    // selected item stays at 1.
    items.presetEnabled = installType == tiFenna || installType == tiFennaUpdate || installType == tiPradel;
    return items;
}
