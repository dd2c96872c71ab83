/*
 * Tests byte order marks first, then UTF-8 validity, and leaves the code page for bytes that fail
 * both, since it has no mark to recognise it by.
 */
#include "setupdat/TextFileDecode.h"

#include "base/UnicodeConvert.h"
#include "setupdat/CodePages.h"

namespace {
std::wstring FromUtf16(std::string_view bytes, bool bigEndian)
{
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // An odd last byte forms no unit and is dropped: five bytes give two units.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        auto first = static_cast<unsigned char>(bytes[i]);
        auto second = static_cast<unsigned char>(bytes[i + 1]);
        units += bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
    }
    return WideFromUtf16(units);
}
}

std::wstring DecodeTextFile(std::string_view bytes)
{
    if (bytes.starts_with("\xFF\xFE")) return FromUtf16(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF")) return FromUtf16(bytes.substr(2), true);
    if (bytes.starts_with("\xEF\xBB\xBF")) return WideFromUtf8(bytes.substr(3));
    if (IsValidUtf8(bytes)) return WideFromUtf8(bytes);
    return WideFromCodePage(bytes, Windows1250());
}
