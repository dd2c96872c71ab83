#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

// Single-byte code pages that Czech texts come in. A table gives the code
// point of each byte from 0x80 up; the bytes below are ASCII.
using TCodePageTable = std::array<char16_t, 128>;

const TCodePageTable& Windows1250();
const TCodePageTable& Iso8859_2();
const TCodePageTable& Ibm852();

std::wstring WideFromCodePage(std::string_view bytes, const TCodePageTable& table);

// The text in the table's code page, as Windows converts it but without its
// best-fit guesses: nothing when a character has no byte of its own there.
std::optional<std::string> CodePageFromWide(std::wstring_view text, const TCodePageTable& table);
