/*
 * Holds the address helpers to tables of expected results. The web-address check is tested three
 * ways: on chosen cases, against the rule as first written on generated texts, and on long texts
 * with its heap use measured. The later suites follow a download: joining source and file name,
 * normalising the address, reading the name a server offers, and choosing the name to save under,
 * with the address as fallback.
 */
#include "setupdat/UrlRules.h"

#include "base/UnicodeConvert.h"
#include "support/HeapPeak.h"
#include "support/UrlRuleAsFirstWritten.h"

#include <gtest/gtest.h>

#include <random>

struct UrlCase {
    const wchar_t* text;
    bool valid;
};

class IsValidUrlTest : public testing::TestWithParam<UrlCase> {};

TEST_P(IsValidUrlTest, TellsWebAddressesFromFolders)
{
    EXPECT_EQ(IsValidUrl(GetParam().text), GetParam().valid) << testing::PrintToString(std::wstring(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Cases, IsValidUrlTest, testing::Values(
    UrlCase{L"https://www.norvik.cz/norvik/kt/NorvikInstall/DAT/dats.ini", true},
    UrlCase{L"HTTPS://WWW.NORVIK.CZ/PKG", true},
    UrlCase{L"https://www.norvik.cz", true},
    UrlCase{L"ftp://ftp.norvik.cz/pub/base.zip", true},
    UrlCase{L"http://norvik.cz/x?a=1&b=%20#f", true},
    // Hosts without a last label of two or three letters are folders to the installer.
    UrlCase{L"http://localhost/pkg", false},
    UrlCase{L"http://localhost:8080/pkg", false},
    UrlCase{L"http://10.1.1.5/pkg", false},
    UrlCase{L"http://10.1.1.5:8080/pkg/base.zip", false},
    UrlCase{L"http://dl.norvik.lan:8080/pkg", true},
    UrlCase{L"http://dl.norvik.lan:8080/pkg/", true},
    UrlCase{L"http://server.local/pkg", true},
    UrlCase{L"http://server.local:8080/pkg", false},
    UrlCase{L"http://www.norvik.info:80/x", false},
    // Backslashes count as slashes.
    UrlCase{L"http://www.norvik.cz\\pkg\\base.zip", true},
    // The last character may not be a full stop, comma, parenthesis or blank.
    UrlCase{L"http://www.norvik.cz/pkg.", false},
    UrlCase{L"http://www.norvik.cz/pkg,", false},
    UrlCase{L"http://www.norvik.cz/pkg(1)", false},
    UrlCase{L"http://www.norvik.cz/pkg ", false},
    UrlCase{L"http://www.norvik.cz/pkg\n", false},
    UrlCase{L" http://www.norvik.cz/pkg", false},
    UrlCase{L"http://www.norvik.cz/a b.zip", false},
    // Letters outside ASCII only as the final character, counted as one character.
    UrlCase{L"http://www.norvik.cz/bal\u00ed\u010dek.zip", false},
    UrlCase{L"http://www.norvik.cz/pkg/\u00e1", true},
    UrlCase{L"http://www.norvik.cz/pkg/\U0001F4E6", true},
    UrlCase{L"C:\\Packages", false},
    UrlCase{L"\\\\server\\share\\pkg", false},
    UrlCase{L"www.norvik.cz/pkg", false},
    UrlCase{L"file://www.norvik.cz/pkg", false},
    UrlCase{L"", false}));

// Short texts built from the pieces the rule cares about: schemes, host
// characters, dots, letters, the port colon, rest characters and characters
// that may only come last or not at all.
TEST(IsValidUrl, DecidesEveryShortTextAsTheRuleAsFirstWritten)
{
    const std::wstring starts[] = {L"http://", L"https://", L"ftp://", L"HTTP://", L"http:\\\\", L"htp://", L""};
    const std::wstring hostPieces[] = {L"a", L"cz", L"abcd", L"K", L".", L".", L"-", L"7", L".cz", L".com"};
    // U+017F and U+212A are caseless matches of s and k in Unicode, so the rule as first written
    // takes them as letters although they are not ASCII.
    const std::wstring pieces[] = {L"a", L"cz", L"abcd", L"K", L".", L"-", L"7", L":", L":80", L"/", L"\\",
                                   L"_", L"?", L",", L"'", L"+", L"&", L"%", L"$", L"#", L"=", L"~", L"(",
                                   L")", L" ", L"\n", L"\t", L"@", L"\u00e1", L"\u017f", L"\u212a", L"\U0001F4E6"};
    // The seed is fixed and the draws use % rather than a library distribution, so every run goes
    // through the same texts and a failure can be repeated.
    std::mt19937 random(20261213);
    int accepted = 0;
    for (int round = 0; round < 60000; ++round) {
        std::wstring text = starts[random() % std::size(starts)];
        for (int count = int(random() % 5); count > 0; --count) text += hostPieces[random() % std::size(hostPieces)];
        for (int count = int(random() % 6); count > 0; --count) text += pieces[random() % std::size(pieces)];
        const bool expected = MatchesTheRuleAsFirstWritten(text);
        accepted += expected;
        ASSERT_EQ(IsValidUrl(text), expected) << testing::PrintToString(text);
    }
    // Agreement on refusals alone would say little; this floor shows that accepted texts were
    // compared too.
    EXPECT_GT(accepted, 1000) << "too few of the texts were web addresses to compare acceptance";
}

// The label what becomes part of the test's name, so it may hold only letters, digits and
// underscores and must be unique.
struct LongUrlCase {
    const char* what;
    std::wstring text;
    bool valid;
};

class LongUrlTest : public testing::TestWithParam<LongUrlCase> {};

// The check runs on every package source and every catalogue address, which
// come from a server; its work and memory must stay small whatever they hold.
TEST_P(LongUrlTest, IsDecidedWithinItsBounds)
{
    // Starts as the wrong answer, so the check below fails if the code is never run.
    bool valid = !GetParam().valid;
    const auto heap = PeakHeapGrowth([&] { valid = IsValidUrl(GetParam().text); });
    EXPECT_EQ(valid, GetParam().valid);
    // Without a measurement only the answer is checked. The parameter's own text is held before
    // measuring begins and does not count, but a copy of the two million characters, 4 MB or more,
    // would break the limit of 1 MiB.
    if (heap) {
        EXPECT_LT(*heap, 1u << 20);
    }
}

std::wstring Repeated(const std::wstring& piece, size_t count)
{
    std::wstring out;
    for (size_t i = 0; i < count; ++i) out += piece;
    return out;
}

INSTANTIATE_TEST_SUITE_P(Cases, LongUrlTest, testing::Values(
    LongUrlCase{"two_million_characters", L"http://a.aa/" + std::wstring(2000000, L'b') + L" ", false},
    LongUrlCase{"one_over_the_bound", L"http://www.norvik.cz/" + std::wstring(MaxUrlLength - 20, L'b'), false},
    LongUrlCase{"at_the_bound", L"http://www.norvik.cz/" + std::wstring(MaxUrlLength - 21, L'b'), true},
    LongUrlCase{"many_dots_in_the_host", L"http://" + Repeated(L"a.aa", (MaxUrlLength - 9) / 4) + L"/x", true},
    LongUrlCase{"many_dots_then_a_blank", L"http://" + Repeated(L"a.aa", (MaxUrlLength - 9) / 4) + L"/ ", false},
    LongUrlCase{"colon_at_the_end", L"http://a.aa" + std::wstring(MaxUrlLength - 13, L'/') + L":x", false},
    LongUrlCase{"long_port", L"http://a.aa:" + std::wstring(MaxUrlLength - 13, L'8') + L"x", true}),
    [](const auto& info) { return std::string(info.param.what); });

struct AddressCase {
    const wchar_t* source;
    const wchar_t* fileName;
    const wchar_t* address;
};

class WebSourceAddressTest : public testing::TestWithParam<AddressCase> {};

TEST_P(WebSourceAddressTest, PutsOneSlashBetweenSourceAndName)
{
    // Only the result of both calls is compared, so either may put right a doubled slash or a
    // backslash at the join.
    EXPECT_EQ(NormaliseAddress(WebSourceAddress(GetParam().source, GetParam().fileName)), GetParam().address);
}

INSTANTIATE_TEST_SUITE_P(Cases, WebSourceAddressTest, testing::Values(
    AddressCase{L"http://www.norvik.cz/pkg", L"base.zip", L"http://www.norvik.cz/pkg/base.zip"},
    AddressCase{L"http://www.norvik.cz/pkg/", L"base.zip", L"http://www.norvik.cz/pkg/base.zip"},
    AddressCase{L"http://www.norvik.cz/pkg\\", L"base.zip", L"http://www.norvik.cz/pkg/base.zip"},
    AddressCase{L"http://www.norvik.cz", L"dats.ini", L"http://www.norvik.cz/dats.ini"}));

TEST(NormaliseAddress, ReplacesOnlyTheFirstSlashBackslashAndThenTheFirstBackslash)
{
    EXPECT_EQ(NormaliseAddress(L"http://a.cz/x/\\y\\z\\w"), L"http://a.cz/x/y/z\\w");
    EXPECT_EQ(NormaliseAddress(L"http://a.cz\\pkg\\base.zip"), L"http://a.cz/pkg\\base.zip");
    EXPECT_EQ(NormaliseAddress(L"http://a.cz/pkg/base.zip"), L"http://a.cz/pkg/base.zip");
}

struct DispositionCase {
    const wchar_t* header;
    const wchar_t* fileName;
};

class ContentDispositionTest : public testing::TestWithParam<DispositionCase> {};

TEST_P(ContentDispositionTest, FindsTheFilenameParameter)
{
    EXPECT_EQ(ContentDispositionFileName(GetParam().header), GetParam().fileName) << GetParam().header;
}

// A semicolon inside quotes does not end a parameter, so the filename within name is passed over.
// A backslash escapes a quote but stays before a letter, as in the Windows path, and filename*
// counts as another parameter. Without a filename the result is empty.
INSTANTIATE_TEST_SUITE_P(Cases, ContentDispositionTest, testing::Values(
    DispositionCase{L"attachment; filename=\"setup_v2.dat\"", L"setup_v2.dat"},
    DispositionCase{L"attachment; filename=setup_v2.dat", L"setup_v2.dat"},
    DispositionCase{L"attachment;filename=setup_v2.dat;size=300", L"setup_v2.dat"},
    DispositionCase{L"ATTACHMENT; FileName = \"a b.dat\" ", L"a b.dat"},
    DispositionCase{L"attachment; name=\"x;filename=bad.dat\"; filename=\"good.dat\"", L"good.dat"},
    DispositionCase{L"attachment; filename=\"say \\\"hi\\\".dat\"", L"say \"hi\".dat"},
    DispositionCase{L"attachment; filename=\"C:\\Windows\\x.dll\"", L"C:\\Windows\\x.dll"},
    DispositionCase{L"attachment; filename*=UTF-8''x.dat", L""},
    DispositionCase{L"attachment; filename*=UTF-8''x.dat; filename=\"y.dat\"", L"y.dat"},
    DispositionCase{L"attachment", L""},
    DispositionCase{L"", L""}));

struct SaveNameCase {
    const wchar_t* disposition;
    const wchar_t* address;
    const wchar_t* name;
};

class DownloadFileNameTest : public testing::TestWithParam<SaveNameCase> {};

TEST_P(DownloadFileNameTest, StaysAPlainNameInsideTheFolder)
{
    EXPECT_EQ(DownloadFileName(GetParam().disposition, GetParam().address), GetParam().name)
        << GetParam().disposition << L" " << GetParam().address;
}

// Gives base.zip, the name expected when a case using it offers none that is usable.
constexpr const wchar_t* address = L"http://www.norvik.cz/pkg/base.zip";

// A colon is treated in two ways: C:x.dll loses its drive, while f:g further in loses just the
// colon. A device name is refused with an extension or a blank behind it too, as in nul.txt and
// Com1 .dat, but console.dat passes, since the whole part before the dot has to match. An address
// that ends in a slash, in .. or with the host offers no name, and the result is empty.
INSTANTIATE_TEST_SUITE_P(Cases, DownloadFileNameTest, testing::Values(
    SaveNameCase{L"attachment; filename=\"setup_v2.dat\"", address, L"setup_v2.dat"},
    SaveNameCase{L"", address, L"base.zip"},
    SaveNameCase{L"", L"http://www.norvik.cz/get/setup.dat?id=5#top", L"setup.dat"},
    SaveNameCase{L"", L"http://www.norvik.cz/pkg/", L""},
    SaveNameCase{L"", L"https://www.norvik.cz", L""},
    SaveNameCase{L"", L"http://www.norvik.cz/pkg/..", L""},
    // Folder parts, drives and escapes are cut away.
    SaveNameCase{L"attachment; filename=\"../../x.dll\"", address, L"x.dll"},
    SaveNameCase{L"attachment; filename=\"..\\..\\x.dll\"", address, L"x.dll"},
    SaveNameCase{L"attachment; filename=\"C:\\Windows\\x.dll\"", address, L"x.dll"},
    SaveNameCase{L"attachment; filename=\"C:x.dll\"", address, L"x.dll"},
    SaveNameCase{L"attachment; filename=\"/etc/passwd\"", address, L"passwd"},
    SaveNameCase{L"attachment; filename=\"a<b>c|d?e*f:g\\\"h.dat\"", address, L"abcdefgh.dat"},
    SaveNameCase{L"attachment; filename=\"  name. . \"", address, L"name"},
    // Nothing usable left: the address names the file.
    SaveNameCase{L"attachment; filename=\"..\"", address, L"base.zip"},
    SaveNameCase{L"attachment; filename=\"../\"", address, L"base.zip"},
    SaveNameCase{L"attachment; filename=\"\"", address, L"base.zip"},
    SaveNameCase{L"attachment; filename=\"CON\"", address, L"base.zip"},
    SaveNameCase{L"attachment; filename=\"nul.txt\"", address, L"base.zip"},
    SaveNameCase{L"attachment; filename=\"Com1 .dat\"", address, L"base.zip"},
    SaveNameCase{L"attachment; filename=\"lpt9\"", address, L"base.zip"},
    SaveNameCase{L"attachment; filename=\"console.dat\"", address, L"console.dat"},
    SaveNameCase{L"attachment; filename=\"..\"", L"http://www.norvik.cz/pkg/", L""}));
