/*
 * Decides how the stored bytes of a ZIP entry's name are to be read and converts them to wide
 * text. ReadEntryName tries the sources in a fixed order, from explicit marks to the OEM code page
 * as the last resort, and returns the text with the reading that was used. NameReadingText later
 * turns that reading into words, and should be given the same code page so that the number it
 * reports is right.
 */
#include "setupdat/ZipEntryName.h"

#include "base/UnicodeConvert.h"
#include "setupdat/CodePages.h"
#include "setupdat/LittleEndian.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include <zlib.h>

namespace {
constexpr std::uint16_t Utf8Flag = 1 << 11;
constexpr std::uint16_t UnicodePathId = 0x7075;
constexpr std::uint8_t UnixHost = 3;

// The cast matters where char is signed: bytes from 0x80 up would be negative there and pass as
// ASCII. An empty name counts as ASCII.
bool IsAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The field's UTF-8 name when the field is of the one known version and
// was written for the name stored beside it: a tool that renamed the entry
// without knowing the field leaves a checksum of the old name.
std::optional<std::string> UnicodePath(const TStoredEntryName& stored)
{
    const std::string_view fields = stored.extraFields;
    // Each extra field is a two-byte id, a two-byte size and that many bytes of data, so a field
    // of size 9 moves the position by 13.
    for (std::size_t at = 0; at + 4 <= fields.size();) {
        const std::uint32_t id = LittleEndian(fields, at, 2);
        const std::size_t size = LittleEndian(fields, at + 2, 2);
        if (at + 4 + size > fields.size()) return std::nullopt;
        if (id == UnicodePathId) {
            const std::string_view field = fields.substr(at + 4, size);
            // One version byte and a four-byte checksum come before the name, so five bytes or
            // fewer hold no name.
            if (field.size() <= 5 || field[0] != 1) return std::nullopt;
            const auto crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(stored.bytes.data()),
                                                 uInt(stored.bytes.size())));
            if (LittleEndian(field, 1, 4) != crc) return std::nullopt;
            const std::string_view name = field.substr(5);
            if (!IsValidUtf8(name)) return std::nullopt;
            return std::string(name);
        }
        at += 4 + size;
    }
    return std::nullopt;
}
}

const TOemCodePage& BuiltInOemCodePage()
{
    static const TOemCodePage codePage{852, [](std::string_view bytes) { return WideFromCodePage(bytes, Ibm852()); }};
    return codePage;
}

TEntryName ReadEntryName(const TStoredEntryName& stored, const TOemCodePage& oem)
{
    // The flag is tested first, so a Unicode path field beside it is not even looked at.
    if (stored.flags & Utf8Flag) return {WideFromUtf8(stored.bytes), TNameReading::Utf8Flag};
    // Comes before the ASCII test, because a plain ASCII stored name may have a fuller name in
    // this field.
    if (const auto path = UnicodePath(stored)) return {WideFromUtf8(*path), TNameReading::UnicodePathField};
    if (IsAscii(stored.bytes)) return {WideFromUtf8(stored.bytes), TNameReading::Ascii};
    if (stored.host == UnixHost && IsValidUtf8(stored.bytes))
        return {WideFromUtf8(stored.bytes), TNameReading::UnixHostUtf8};
    return {oem.decode(stored.bytes), TNameReading::OemCodePage};
}

std::string NameReadingText(TNameReading reading, const TOemCodePage& oem)
{
    switch (reading) {
    case TNameReading::Ascii: return "ASCII";
    case TNameReading::Utf8Flag: return "UTF-8 flag";
    case TNameReading::UnicodePathField: return "0x7075 Unicode path";
    case TNameReading::UnixHostUtf8: return "Unix host, UTF-8";
    case TNameReading::OemCodePage: return "name stored in the OEM code page, read as " + std::to_string(oem.number);
    }
    return {};
}
