#pragma once
#include "base/text/Messages.h"
#include "setupdat/TypeInstall.h"

#include <optional>
#include <string>
#include <vector>

// The captions that Language sets on every change of language: the table the
// form walks to re-caption its controls.
enum class TCaptionKind {
    Message,                 // the message's text
    MessageWithProductName,  // the message with the product name in place of %s
    DatabaseChoiceItems,     // no message of its own: the items are rebuilt (DatabaseChoiceItems)
};

struct TCaptionRow {
    const wchar_t* control;
    TCaptionKind kind;
    std::optional<TMessageKey> key;  // none for DatabaseChoiceItems
};
const std::vector<TCaptionRow>& LanguageCaptions();

// The text of a Message or MessageWithProductName row in the current language.
std::wstring CaptionText(const TCaptionRow& row, TTypeInstall installType);

// The items of rgVolbaDB and rgVolbaDBNet: a change of language always selects
// the second, and the preset database is offered only to the kinds that have one.
struct TDatabaseChoiceItems {
    std::wstring preset;  // item 0
    std::wstring empty;   // item 1
    bool presetEnabled = false;
    int selected = 1;
};
TDatabaseChoiceItems DatabaseChoiceItems(TTypeInstall installType);
