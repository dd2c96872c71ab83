#pragma once
#include "base/text/Messages.h"
#include "setupdat/TypeInstall.h"

#include <string>

// The items of rgVolbaDB and rgVolbaDBNet: a change of language always selects
// the second, and the preset database is offered only to the kinds that have one.
struct TDatabaseChoiceItems {
    std::wstring preset;  // item 0
    std::wstring empty;   // item 1
    bool presetEnabled = false;
    int selected = 1;
};
TDatabaseChoiceItems DatabaseChoiceItems(TTypeInstall installType);
