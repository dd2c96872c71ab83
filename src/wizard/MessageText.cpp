/*
 * Fills a message's placeholders by copying it piece by piece into a new string.
 */
#include "wizard/MessageText.h"

std::wstring WithArgument(std::wstring_view message, std::wstring_view argument)
{
    std::wstring text;
    size_t from = 0;
    for (size_t at = message.find(L"%s"); at != std::wstring_view::npos; at = message.find(L"%s", from)) {
        text.append(message.substr(from, at - from)).append(argument);
        from = at + 2;
    }
    // Adds the rest after the last "%s", or the whole message when it has none.
    return text.append(message.substr(from));
}
