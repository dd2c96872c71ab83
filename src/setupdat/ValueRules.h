#pragma once
#include <cstdint>
#include <functional>
#include <string>

// How the texts of the installation description become values.

// Decimal, optionally signed, after leading blanks; "$" or "0x" reads
// hexadecimal. Reads the leading number and ignores what follows it; no
// number gives 0. A hexadecimal number that fills the width is taken as its
// two's complement ("$FFFFFFFF" is -1), and a number beyond the type's range
// is clamped to it, so a malformed value never fails.
std::int32_t WholeNumber32(const std::wstring& text);
std::int64_t WholeNumber64(const std::wstring& text);

// True only for the exact text "true".
bool TruthValue(const std::wstring& text);

// The whole text must be one integer in the syntax of the whole numbers,
// within 32 bits; anything else throws std::invalid_argument.
std::int32_t StrictInteger32(const std::wstring& text);

// Removes blanks and control characters from both ends.
std::wstring TrimBlanksAndControls(const std::wstring& text);

using TVariableLookup = std::function<std::wstring(const std::wstring& name)>;

// A variable whose value names itself would expand for ever; after this many
// substitutions the expansion stops and the text stays as it then stands.
inline constexpr int MaxPercentSubstitutions = 100;

// Replaces %NAME% spans by the lookup's value, again from the start after each
// substitution; an empty name or an unknown variable gives the empty text, a
// single percent sign stays.
std::wstring ExpandPercentVariables(std::wstring text, const TVariableLookup& lookup);

// The stored password moved down by 64 per UTF-16 code unit, modulo 65536.
std::wstring UnshiftPassword(const std::wstring& stored);
