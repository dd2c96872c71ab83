#pragma once
#include <string>
#include <string_view>

// The message with every "%s" replaced by the argument. Only the message is
// read for "%s": an argument such as a folder text with percent signs is
// shown as it is, never read as a format.
std::wstring WithArgument(std::wstring_view message, std::wstring_view argument);
