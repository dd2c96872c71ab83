#pragma once
#include <optional>
#include <string>

// Asks the user for one line of text in a modal box with the caption, the
// prompt and the proposed text; the text when the user confirms it (OK or
// Enter), nothing when the user cancels (Cancel, Escape or the close box).
std::optional<std::wstring> InputBox(const std::wstring& caption, const std::wstring& prompt,
                                     const std::wstring& defaultText);
