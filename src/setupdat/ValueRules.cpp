/*
 * Turns description texts into numbers, truth values and cleaned or expanded strings. The lenient
 * and the strict integer readers share ReadLeadingNumber for scanning and FitsExactly for the
 * range; they part where digits are missing, text follows or the value is too large. There the
 * lenient one gives 0, ignores the rest or clamps, while the strict one throws. No state is kept
 * between calls.
 */
#include "setupdat/ValueRules.h"

#include "base/AsciiText.h"
#include "base/UnicodeConvert.h"

#include <limits>
#include <stdexcept>
#include <type_traits>

namespace {
struct TLeadingNumber {
    bool negative = false;
    bool hexadecimal = false;
    bool hasDigits = false;
    bool overflow = false;  // more than 64 bits of magnitude
    std::uint64_t magnitude = 0;
    size_t end = 0;         // index after the last digit
};

// Gives -1 for a character that is no digit in the base: 'a' is 10 in base 16 and -1 in base 10.
int DigitValue(wchar_t c, int base)
{
    int value = -1;
    if (c >= L'0' && c <= L'9') value = c - L'0';
    else if (c >= L'a' && c <= L'f') value = c - L'a' + 10;
    else if (c >= L'A' && c <= L'F') value = c - L'A' + 10;
    return value < base ? value : -1;
}

TLeadingNumber ReadLeadingNumber(const std::wstring& text, size_t pos)
{
    TLeadingNumber number;
    if (pos < text.size() && (text[pos] == L'+' || text[pos] == L'-')) {
        number.negative = text[pos] == L'-';
        ++pos;
    }
    // "0x" is a prefix only when a hexadecimal digit follows: "0xg" reads as decimal 0, ending at
    // the x. A lone "$" leaves hasDigits false.
    int base = 10;
    if (pos < text.size() && text[pos] == L'$') {
        base = 16;
        ++pos;
    } else if (pos + 2 < text.size() && text[pos] == L'0' && (text[pos + 1] == L'x' || text[pos + 1] == L'X') &&
               DigitValue(text[pos + 2], 16) >= 0) {
        base = 16;
        pos += 2;
    }
    number.hexadecimal = base == 16;
    constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    for (int digit; pos < text.size() && (digit = DigitValue(text[pos], base)) >= 0; ++pos) {
        number.hasDigits = true;
        // Tested before multiplying, so the magnitude cannot wrap. The loop still consumes the
        // digits after an overflow, so that end lies behind the whole number.
        if (number.magnitude > (max - std::uint64_t(digit)) / std::uint64_t(base)) number.overflow = true;
        else number.magnitude = number.magnitude * std::uint64_t(base) + std::uint64_t(digit);
    }
    number.end = pos;
    return number;
}

// The value of a read number in Int, or false when it does not fit.
template <class Int>
bool FitsExactly(const TLeadingNumber& number, Int& value)
{
    using UInt = std::make_unsigned_t<Int>;
    if (number.overflow) return false;
    UInt pattern;
    if (number.hexadecimal) {
        if (number.magnitude > std::numeric_limits<UInt>::max()) return false;
        pattern = UInt(number.magnitude);
    } else {
        // The negative side reaches one further: in 32 bits, 2147483647 without a minus and
        // 2147483648 with one.
        UInt limit = UInt(std::numeric_limits<Int>::max()) + (number.negative ? 1u : 0u);
        if (number.magnitude > limit) return false;
        pattern = UInt(number.magnitude);
    }
    // Negating as unsigned avoids signed overflow at the lowest value. A minus also applies to a
    // hexadecimal pattern: "-$FFFFFFFF" gives 1 in 32 bits.
    value = Int(number.negative ? UInt(UInt(0) - pattern) : pattern);
    return true;
}

template <class Int>
Int WholeNumber(const std::wstring& text)
{
    size_t pos = text.find_first_not_of(L" \t");
    if (pos == std::wstring::npos) return 0;
    TLeadingNumber number = ReadLeadingNumber(text, pos);
    if (!number.hasDigits) return 0;
    Int value;
    if (FitsExactly(number, value)) return value;
    return number.negative ? std::numeric_limits<Int>::min() : std::numeric_limits<Int>::max();
}

bool IsBlankOrControl(wchar_t c)
{
    return c <= L' ' || c == 0x7F || (c >= 0x80 && c <= 0x9F);
}
}

std::int32_t WholeNumber32(const std::wstring& text) { return WholeNumber<std::int32_t>(text); }
std::int64_t WholeNumber64(const std::wstring& text) { return WholeNumber<std::int64_t>(text); }

bool TruthValue(const std::wstring& text) { return text == L"true"; }

std::int32_t StrictInteger32(const std::wstring& text)
{
    // Reading starts at index 0, so a leading blank means no digits and throws.
    TLeadingNumber number = ReadLeadingNumber(text, 0);
    std::int32_t value;
    if (!number.hasDigits || number.end != text.size() || !FitsExactly(number, value))
        throw std::invalid_argument("'" + Utf8FromWide(text) + "' is not a valid integer value");
    return value;
}

std::wstring TrimBlanksAndControls(const std::wstring& text)
{
    return std::wstring(TrimmedIf(text, IsBlankOrControl));
}

std::wstring ExpandPercentVariables(std::wstring text, const TVariableLookup& lookup)
{
    for (int substitutions = 0; substitutions < MaxPercentSubstitutions; ++substitutions) {
        size_t open = text.find(L'%');
        if (open == std::wstring::npos) break;
        size_t close = text.find(L'%', open + 1);
        if (close == std::wstring::npos) break;
        std::wstring name = text.substr(open + 1, close - open - 1);
        std::wstring value = name.empty() || !lookup ? std::wstring() : lookup(name);
        text.replace(open, close - open + 1, value);
    }
    return text;
}

std::wstring UnshiftPassword(const std::wstring& stored)
{
    std::u16string units = Utf16FromWide(stored);
    // The difference is cut back to 16 bits: 0x0061 becomes 0x0021, and 0x0010 wraps to 0xFFD0.
    for (char16_t& unit : units) unit = char16_t(unit - 64);
    return WideFromUtf16(units);
}
