/*
 * Maps the encoding names a text may declare to a Windows code page and an iconv name, and
 * converts bytes with what the platform offers. A caller looks the name up first and hands the
 * entry found to a decoder. Outside Windows the built-in converter goes through iconv and UTF-8;
 * on Windows it has tables for two code pages only and throws for the rest.
 */
#include "setupdat/TextEncodings.h"

#include "base/AsciiText.h"
#include "base/UnicodeConvert.h"
#include "setupdat/CodePages.h"

#include <stdexcept>

#ifndef _WIN32
#include <iconv.h>

#include <cerrno>
#include <memory>
#endif

namespace {
// Each alias is a full entry of its own, so "latin2" and "l2" both lead to 28592 and ISO-8859-2,
// and error messages show the alias that was looked up. A new entry needs both targets: the code
// page serves Windows, the last name goes to iconv_open as it stands.
constexpr TTextEncoding Encodings[] = {
    // Windows' own code pages.
    {"windows-1250", 1250, "CP1250"}, {"cp1250", 1250, "CP1250"}, {"x-cp1250", 1250, "CP1250"},
    {"windows-1251", 1251, "CP1251"}, {"cp1251", 1251, "CP1251"}, {"x-cp1251", 1251, "CP1251"},
    {"windows-1252", 1252, "CP1252"}, {"cp1252", 1252, "CP1252"}, {"x-cp1252", 1252, "CP1252"},
    {"windows-1253", 1253, "CP1253"}, {"cp1253", 1253, "CP1253"},
    {"windows-1254", 1254, "CP1254"}, {"cp1254", 1254, "CP1254"},
    {"windows-1255", 1255, "CP1255"}, {"cp1255", 1255, "CP1255"},
    {"windows-1256", 1256, "CP1256"}, {"cp1256", 1256, "CP1256"},
    {"windows-1257", 1257, "CP1257"}, {"cp1257", 1257, "CP1257"},
    {"windows-1258", 1258, "CP1258"}, {"cp1258", 1258, "CP1258"},
    {"windows-874", 874, "CP874"}, {"cp874", 874, "CP874"}, {"tis-620", 874, "CP874"},
    // ISO 8859 (part 1 the XML reader knows by itself).
    {"iso-8859-2", 28592, "ISO-8859-2"}, {"iso8859-2", 28592, "ISO-8859-2"}, {"iso_8859-2", 28592, "ISO-8859-2"},
    {"latin2", 28592, "ISO-8859-2"}, {"l2", 28592, "ISO-8859-2"}, {"iso-ir-101", 28592, "ISO-8859-2"},
    {"iso-8859-3", 28593, "ISO-8859-3"}, {"latin3", 28593, "ISO-8859-3"},
    {"iso-8859-4", 28594, "ISO-8859-4"}, {"latin4", 28594, "ISO-8859-4"},
    {"iso-8859-5", 28595, "ISO-8859-5"}, {"cyrillic", 28595, "ISO-8859-5"},
    {"iso-8859-6", 28596, "ISO-8859-6"}, {"arabic", 28596, "ISO-8859-6"},
    {"iso-8859-7", 28597, "ISO-8859-7"}, {"greek", 28597, "ISO-8859-7"},
    {"iso-8859-8", 28598, "ISO-8859-8"}, {"hebrew", 28598, "ISO-8859-8"},
    {"iso-8859-9", 28599, "ISO-8859-9"}, {"latin5", 28599, "ISO-8859-9"},
    {"iso-8859-13", 28603, "ISO-8859-13"},
    {"iso-8859-15", 28605, "ISO-8859-15"}, {"latin-9", 28605, "ISO-8859-15"}, {"latin9", 28605, "ISO-8859-15"},
    // DOS code pages.
    {"ibm437", 437, "IBM437"}, {"cp437", 437, "IBM437"},
    {"ibm850", 850, "IBM850"}, {"cp850", 850, "IBM850"},
    {"ibm852", 852, "IBM852"}, {"cp852", 852, "IBM852"},
    {"ibm855", 855, "IBM855"}, {"cp855", 855, "IBM855"},
    {"ibm857", 857, "IBM857"}, {"cp857", 857, "IBM857"},
    {"ibm866", 866, "IBM866"}, {"cp866", 866, "IBM866"},
    {"koi8-r", 20866, "KOI8-R"}, {"koi8-u", 21866, "KOI8-U"},
    // East Asian.
    {"shift_jis", 932, "CP932"}, {"shift-jis", 932, "CP932"}, {"sjis", 932, "CP932"}, {"ms_kanji", 932, "CP932"},
    {"windows-31j", 932, "CP932"}, {"cp932", 932, "CP932"},
    {"gb2312", 936, "CP936"}, {"gbk", 936, "CP936"}, {"cp936", 936, "CP936"},
    {"big5", 950, "CP950"}, {"cp950", 950, "CP950"},
    {"euc-kr", 949, "CP949"}, {"ks_c_5601-1987", 949, "CP949"}, {"cp949", 949, "CP949"},
};

#ifndef _WIN32
std::wstring DecodeWithIconv(std::string_view bytes, const TTextEncoding& encoding)
{
    const std::string from(encoding.iconvName);
    const iconv_t opened = iconv_open("UTF-8", from.c_str());
    // iconv_open reports failure as -1, not null, so this check must precede the unique_ptr, which
    // would otherwise pass -1 to iconv_close.
    if (opened == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("the encoding " + std::string(encoding.name) + " cannot be converted here");
    const std::unique_ptr<void, decltype(&iconv_close)> converter(opened, iconv_close);

    // The output is sized for a single iconv call: four bytes, the longest UTF-8 character, for
    // each input byte, and 16 to spare. Ten bytes of input get 56.
    std::string input(bytes), output(bytes.size() * 4 + 16, '\0');
    char* in = input.data();
    char* out = output.data();
    std::size_t inLeft = input.size(), outLeft = output.size();
    // Input left over counts as an error too. The position is the number of bytes consumed,
    // counted from zero: with 7 of 10 bytes left, the message says byte 3.
    if (iconv(converter.get(), &in, &inLeft, &out, &outLeft) == std::size_t(-1) || inLeft != 0)
        throw std::runtime_error("the text is not valid " + std::string(encoding.name) + " at byte " +
                                 std::to_string(input.size() - inLeft));
    // Cuts off the unused tail, which would otherwise reach the text as zero characters.
    output.resize(output.size() - outLeft);
    return WideFromUtf8(output);
}
#endif
}

// The pointer leads into the static table, so it stays valid for the whole run and must not be
// freed. An unknown name gives nullptr, which the caller has to check before decoding.
const TTextEncoding* TextEncodingByName(std::string_view name)
{
    for (const TTextEncoding& encoding : Encodings)
        if (EqualIgnoringAsciiCase(encoding.name, name)) return &encoding;
    return nullptr;
}

std::span<const TTextEncoding> KnownTextEncodings() { return Encodings; }

std::wstring DecodeWithBuiltInConverter(std::string_view bytes, const TTextEncoding& encoding)
{
#ifndef _WIN32
    return DecodeWithIconv(bytes, encoding);
#else
    // Chosen by code page rather than by name, so every alias of an encoding gets the same table.
    if (encoding.codePage == 1250) return WideFromCodePage(bytes, Windows1250());
    if (encoding.codePage == 28592) return WideFromCodePage(bytes, Iso8859_2());
    throw std::runtime_error("the encoding " + std::string(encoding.name) + " cannot be converted here");
#endif
}
