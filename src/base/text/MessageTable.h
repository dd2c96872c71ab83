#pragma once
#include "base/text/Messages.h"

// The key is repeated in each row so the compiler can prove the rows follow the enum.
struct TMessageRow {
    TMessageKey key;
    const wchar_t* text[LanguageCount];
};

extern const TMessageRow MessageTable[msgKeyCount];
