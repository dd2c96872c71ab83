#include "setupdat/CodePages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {
struct EncodeCase {
    const char* name;
    const wchar_t* text;
    const TCodePageTable& table;
    std::optional<std::string> bytes;
};

class CodePageFromWideTest : public testing::TestWithParam<EncodeCase> {};

TEST_P(CodePageFromWideTest, GivesTheBytesOrNothing)
{
    EXPECT_EQ(CodePageFromWide(GetParam().text, GetParam().table), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, CodePageFromWideTest, testing::Values(
    EncodeCase{"Empty", L"", Windows1250(), std::string()},
    EncodeCase{"Ascii", L"Kavrin7demo ~!", Windows1250(), std::string("Kavrin7demo ~!")},
    EncodeCase{"CzechIn1250", L"Heslo-\u017elu\u0165ou\u010dk\u00fd", Windows1250(),
               std::string("Heslo-\x9elu\x9dou\xe8k\xfd")},
    EncodeCase{"CzechInIso8859_2", L"Heslo-\u017elu\u0165ou\u010dk\u00fd", Iso8859_2(),
               std::string("Heslo-\xbelu\xbbou\xe8k\xfd")},
    EncodeCase{"CapitalsIn1250", L"\u017d\u0160\u010c\u0158\u016e", Windows1250(), std::string("\x8e\x8a\xc8\xd8\xd9")},
    EncodeCase{"EuroIn1250", L"\u20ac", Windows1250(), std::string("\x80")},
    // Windows leaves 0x81 undefined and round-trips it as the C1 control.
    EncodeCase{"UndefinedByteIn1250", L"\u0081", Windows1250(), std::string("\x81")},
    EncodeCase{"EuroNotInIso8859_2", L"cena\u20ac", Iso8859_2(), std::nullopt},
    // Best fit would give "n" for the Spanish letter; refusing is the point.
    EncodeCase{"SpanishLetterNotIn1250", L"Jalape\u00f1o", Windows1250(), std::nullopt},
    EncodeCase{"CyrillicNotIn1250", L"\u0416", Windows1250(), std::nullopt},
    EncodeCase{"BeyondBmpNotIn1250", L"a\U0001F511", Windows1250(), std::nullopt}),
    [](const testing::TestParamInfo<EncodeCase>& info) { return std::string(info.param.name); });

// Every byte decodes and encodes back to itself, so the two directions agree
// on the whole table and not only on the letters above.
TEST(CodePageRoundTripTest, EveryByteComesBack)
{
    for (const TCodePageTable* table : {&Windows1250(), &Iso8859_2(), &Ibm852()}) {
        std::string all;
        for (int byte = 1; byte < 256; ++byte) all += char(byte);
        EXPECT_EQ(CodePageFromWide(WideFromCodePage(all, *table), *table), all);
    }
}
}

#ifndef _WIN32
#include "setupdat/TextEncodings.h"

namespace {
// The program's own table of 852 against the C library's, byte for byte:
// the native build reads archive names with it.
TEST(CodePageTableTest, Ibm852AgreesWithIconv)
{
    for (int byte = 0x80; byte < 0x100; ++byte) {
        const std::string bytes(1, char(byte));
        EXPECT_EQ(WideFromCodePage(bytes, Ibm852()), DecodeWithBuiltInConverter(bytes, *TextEncodingByName("cp852")))
            << "byte " << byte;
    }
}
}
#endif
