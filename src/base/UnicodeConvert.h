#pragma once
#include <string>
#include <string_view>

// Portable conversions between the program's wide text and the byte forms that
// libraries and files use. wchar_t holds UTF-16 on Windows and UTF-32 on Linux;
// these give the same text on both.

// Ill-formed sequences become U+FFFD.
std::wstring WideFromUtf8(std::string_view bytes);
std::string Utf8FromWide(std::wstring_view text);
bool IsValidUtf8(std::string_view bytes);

// UTF-16 code units of the text. On Linux a lone surrogate unit survives the
// round trip as a wchar_t of that value, as it would on Windows.
std::u16string Utf16FromWide(std::wstring_view text);
std::wstring WideFromUtf16(std::u16string_view units);
