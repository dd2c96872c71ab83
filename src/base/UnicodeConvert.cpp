/*
 * Converts between UTF-8, UTF-16 and wide text one code point at a time. DecodeUtf8 does all the
 * checking of UTF-8, for both the conversion and the validity test, and ForEachCodePoint does the
 * same job of reading wide text for both outgoing conversions. The size of wchar_t, tested at
 * compile time, decides whether surrogate pairs must be split or joined. Lone surrogates are
 * replaced on the way to UTF-8 but kept between wide text and UTF-16.
 */
#include "base/UnicodeConvert.h"

#include <cstdint>

namespace {
constexpr char32_t Replacement = 0xFFFD;

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Decodes one code point at bytes[pos] and advances pos; an ill-formed
// sequence consumes one byte and gives nothing.
bool DecodeUtf8(std::string_view bytes, size_t& pos, char32_t& codePoint)
{
    auto byte = [&](size_t i) { return std::uint8_t(bytes[i]); };
    std::uint8_t lead = byte(pos);
    if (lead < 0x80) {
        codePoint = lead;
        ++pos;
        return true;
    }
    int length;
    char32_t minimum;
    // C0 and C1 could only begin overlong forms and F5 upwards would pass U+10FFFF, so they end in
    // the last branch together with stray continuation bytes. The masks keep the payload bits of
    // the lead byte.
    if (lead >= 0xC2 && lead <= 0xDF) { length = 2; minimum = 0x80; codePoint = lead & 0x1F; }
    else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; minimum = 0x800; codePoint = lead & 0x0F; }
    else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; minimum = 0x10000; codePoint = lead & 0x07; }
    else { ++pos; return false; }
    // A sequence cut off by the end of the text must be caught before the loop reads past it. Only
    // the lead is skipped, so E2 82 at the end gives two failures, one for each byte.
    if (pos + size_t(length) > bytes.size()) { ++pos; return false; }
    for (int i = 1; i < length; ++i) {
        std::uint8_t next = byte(pos + size_t(i));
        if ((next & 0xC0) != 0x80) { ++pos; return false; }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro
        // sign.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Well-formed bits can still spell a forbidden value: E0 80 80 gives 0, below the minimum for
    // three bytes, and ED A0 80 gives the surrogate D800.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        ++pos;
        return false;
    }
    pos += size_t(length);
    return true;
}

void AppendWide(std::wstring& out, char32_t codePoint)
{
    if constexpr (sizeof(wchar_t) == 2) {
        if (codePoint >= 0x10000) {
            // The remaining 20 bits are split into two halves of ten: U+1F600 leaves 0xF600, which
            // gives D83D and DE00.
            codePoint -= 0x10000;
            out += wchar_t(0xD800 + (codePoint >> 10));
            out += wchar_t(0xDC00 + (codePoint & 0x3FF));
            return;
        }
    }
    out += wchar_t(codePoint);
}

void AppendUtf8(std::string& out, char32_t codePoint)
{
    if (codePoint < 0x80) {
        out += char(codePoint);
    } else if (codePoint < 0x800) {
        // For example, U+010D gives C4 8D: the upper five bits go into the lead, the lower six
        // into the continuation byte.
        out += char(0xC0 | (codePoint >> 6));
        out += char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += char(0xE0 | (codePoint >> 12));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    } else {
        out += char(0xF0 | (codePoint >> 18));
        out += char(0x80 | ((codePoint >> 12) & 0x3F));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    }
}

// Walks wide text as code points; on Windows a surrogate pair is one code
// point and a lone surrogate stands for itself.
template <class Visit>
void ForEachCodePoint(std::wstring_view text, Visit visit)
{
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t unit = char32_t(text[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(char32_t(text[i + 1]))) {
                // Reverses the split in AppendWide: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
                // 0x1F600. The second unit is then skipped so that it isn't visited again.
                unit = 0x10000 + ((unit - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
                ++i;
            }
        }
        visit(unit);
    }
}
}

std::wstring WideFromUtf8(std::string_view bytes)
{
    std::wstring out;
    // The byte count is enough room, since no sequence, valid or not, yields more wide units than
    // it has bytes.
    out.reserve(bytes.size());
    size_t pos = 0;
    while (pos < bytes.size()) {
        char32_t codePoint;
        AppendWide(out, DecodeUtf8(bytes, pos, codePoint) ? codePoint : Replacement);
    }
    return out;
}

std::string Utf8FromWide(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    ForEachCodePoint(text, [&](char32_t codePoint) {
        // UTF-8 cannot carry surrogates, so a lone one becomes U+FFFD here and does not survive a
        // round trip.
        bool valid = codePoint <= 0x10FFFF && !IsHighSurrogate(codePoint) && !IsLowSurrogate(codePoint);
        AppendUtf8(out, valid ? codePoint : Replacement);
    });
    return out;
}

bool IsValidUtf8(std::string_view bytes)
{
    size_t pos = 0;
    while (pos < bytes.size()) {
        char32_t codePoint;
        if (!DecodeUtf8(bytes, pos, codePoint)) return false;
    }
    return true;
}

std::u16string Utf16FromWide(std::wstring_view text)
{
    std::u16string out;
    out.reserve(text.size());
    ForEachCodePoint(text, [&](char32_t codePoint) {
        if (codePoint >= 0x10000 && codePoint <= 0x10FFFF) {
            codePoint -= 0x10000;
            out += char16_t(0xD800 + (codePoint >> 10));
            out += char16_t(0xDC00 + (codePoint & 0x3FF));
        } else {
            // A lone surrogate falls into this branch and is passed on unchanged; only values
            // beyond Unicode are replaced.
            out += char16_t(codePoint > 0x10FFFF ? Replacement : codePoint);
        }
    });
    return out;
}

std::wstring WideFromUtf16(std::u16string_view units)
{
    std::wstring out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t unit = units[i];
        // Where wchar_t has 16 bits the units are copied one by one, pairs included; only a 32-bit
        // wchar_t needs them joined.
        if constexpr (sizeof(wchar_t) == 4) {
            if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00);
                ++i;
            }
        }
        out += wchar_t(unit);
    }
    return out;
}
