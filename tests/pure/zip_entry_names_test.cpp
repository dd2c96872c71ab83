// Entry names as Windows readers read them, from packages that makers'
// archivers write (7-Zip in code page 852, Info-ZIP, Python, NorvikPack) and
// from packages made by hand as Windows' own compressed folders and tools
// that know no better write them.
#include "engine/ArchiveReader.h"
#include "setupdat/NativePath.h"
#include "setupdat/ZipCentralDirectory.h"
#include "setupdat/ZipEntryName.h"

#include <gtest/gtest.h>

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {
namespace fs = std::filesystem;

// Full path of a package in the fixture folder, or an empty string when NORVIK_PACKAGE_FIXTURES is
// unset. An empty name gives the folder itself, which is how SetUp tests for the variable.
std::wstring Fixture(const std::wstring& name)
{
    const char* folder = std::getenv("NORVIK_PACKAGE_FIXTURES");
    if (!folder) return {};
    return WidePath(fs::path(folder) / NativePath(name));
}

const std::set<std::wstring> kIntendedNames = {
    L"Da\u0148ov\u00e9 p\u0159izn\u00e1n\u00ed.xlsx",
    L"Help/\u00da\u010detnictv\u00ed/\u0160ablony/P\u0159ehled \u00fa\u010dt\u016f.rtf",
    L"System/\u0164a\u017eba \u013a \u00f4.txt",
    L"Readme.txt",
};

// The same names in windows-1250 bytes, as a Czech Windows reader shows them: in code page 852.
const std::set<std::wstring> kAnsiNamesAsOem = {
    L"Da\u02dbov\u00da p\u00b0izn\u00dfn\u00dd.xlsx",
    L"Help/\u250c\u0154etnictv\u00dd/\u0150ablony/P\u00b0ehled \u02d9\u0154t\u00a8.rtf",
    L"System/\u0179a\u00d7ba \u0148 \u02d8.txt",
    L"Readme.txt",
};

// One package with the names it must show and the rule that must have decoded them, so that
// packages of different archivers can share one expected set.
struct NamesCase {
    const char* label;
    const wchar_t* package;
    TNameReading reading;  // of the names that are not ASCII
    const std::set<std::wstring>* names;
};

class EntryNamesWithPackages : public testing::TestWithParam<NamesCase> {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a missing variable is
        // reported by this message and not as unreadable packages.
        ASSERT_FALSE(Fixture(L"").empty()) << "NORVIK_PACKAGE_FIXTURES names the folder of make_package_fixtures.py";
    }
};

// What the copy, the only-changed test and the recovery see.
TEST_P(EntryNamesWithPackages, ReaderListsTheNamesWindowsReadersShow)
{
    TArchiveReader reader(Fixture(GetParam().package), "Norvik-Package-7", BuiltInOemCodePage());
    std::set<std::wstring> files;
    for (const TArchiveEntry& entry : reader.Entries())
        if (!entry.IsFolder()) files.insert(entry.name);
    EXPECT_EQ(files, *GetParam().names);
}

// Checks which rule decoded each raw name, so a right name reached by a wrong rule still fails.
TEST_P(EntryNamesWithPackages, EachNameIsReadForWhatTheArchiverStored)
{
    const std::wstring package = Fixture(GetParam().package);
    int code = 0;
    // libzip is opened just for the entry count that ReadStoredEntryNames needs; zip_discard
    // closes the archive without writing.
    zip_t* archive = zip_open(Utf8Path(package).c_str(), ZIP_RDONLY, &code);
    ASSERT_NE(archive, nullptr);
    const auto count = zip_uint64_t(zip_get_num_entries(archive, 0));
    zip_discard(archive);

    const std::vector<TStoredEntryName> stored = ReadStoredEntryNames(package, count);
    ASSERT_EQ(stored.size(), count);
    for (const TStoredEntryName& name : stored) {
        const TEntryName read = ReadEntryName(name, BuiltInOemCodePage());
        // Readme.txt is pure ASCII and must read as Ascii whatever the package, so the case's
        // reading applies to the other names. The cast matters where char is signed: byte 0xE5
        // would be negative and pass as below 0x80.
        const bool ascii = std::all_of(name.bytes.begin(), name.bytes.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        EXPECT_EQ(read.reading, ascii ? TNameReading::Ascii : GetParam().reading) << name.bytes;
    }
}

// A stale field and a Unix host with code page 852 bytes both end in OemCodePage: neither the
// presence of a field nor the host alone makes a name UTF-8. In the last case the windows-1250
// byte 0xF2, an n with caron, comes out as U+02DB, its meaning in code page 852. The labels become
// test names, so they keep to letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Archivers, EntryNamesWithPackages,
    testing::Values(
        NamesCase{"SevenZipInCodePage852", L"names-7z-cp852.zip", TNameReading::UnicodePathField, &kIntendedNames},
        NamesCase{"InfoZipOnUnix", L"names-infozip.zip", TNameReading::UnixHostUtf8, &kIntendedNames},
        NamesCase{"InfoZipWithZip64EndRecords", L"names-infozip-zip64.zip", TNameReading::UnixHostUtf8,
                  &kIntendedNames},
        NamesCase{"PythonFlagged", L"names-python.zip", TNameReading::Utf8Flag, &kIntendedNames},
        NamesCase{"NorvikPackFlagged", L"names-norvikpack.zip", TNameReading::Utf8Flag, &kIntendedNames},
        NamesCase{"DosHostCodePage852", L"names-dos-cp852.zip", TNameReading::OemCodePage, &kIntendedNames},
        NamesCase{"StaleUnicodePathField", L"names-stale-field.zip", TNameReading::OemCodePage, &kIntendedNames},
        NamesCase{"UnixHostCodePage852", L"names-unix-cp852.zip", TNameReading::OemCodePage, &kIntendedNames},
        NamesCase{"AnsiCodePage1250", L"names-ansi-1250.zip", TNameReading::OemCodePage, &kAnsiNamesAsOem}),
    [](const testing::TestParamInfo<NamesCase>& info) { return info.param.label; });

// Cases that no archiver in the table writes, built byte for byte.
std::string UnicodePathField(std::string_view stored, std::string_view utf8, char version = 1)
{
    // The CRC-32 covers the name bytes as stored in the entry, not the UTF-8 name, and so ties the
    // field to that stored name.
    const auto crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(stored.data()), uInt(stored.size())));
    std::string data(1, version);
    // Low byte first, as zip stores its numbers.
    for (int shift = 0; shift < 32; shift += 8) data += char((crc >> shift) & 0xFF);
    data += utf8;
    // The size leaves out the four header bytes. For Other.xlsx it is 1 for the version, 4 for the
    // CRC and 10 for the name: 15, written as 0F 00.
    return std::string("up") + char(data.size() & 0xFF) + char(data.size() >> 8) + data;
}

const std::string kCp852 = "Da\xe5ov\x82.xlsx";  // Daňové.xlsx
const std::string kUtf8 = "Da\xc5\x88ov\xc3\xa9.xlsx";
const std::wstring kName = L"Da\u0148ov\u00e9.xlsx";

struct RuleCase {
    const char* label;
    // Filled in the order name bytes, general purpose flags, host system, extra field. Flag 0x0800
    // marks UTF-8; host 3 is Unix and 10 is NTFS.
    TStoredEntryName stored;
    std::wstring name;
    TNameReading reading;
};

class EntryNameRuleTest : public testing::TestWithParam<RuleCase> {};

TEST_P(EntryNameRuleTest, ReadsTheNameAsWindowsReadersDo)
{
    const TEntryName read = ReadEntryName(GetParam().stored, BuiltInOemCodePage());
    EXPECT_EQ(read.text, GetParam().name);
    EXPECT_EQ(read.reading, GetParam().reading);
}

// A timestamp field (0x5455) before the Unicode path field.
const std::string kTimestampField("UT\x05\x00\x03\x00\x00\x00\x00", 9);

// An unusable field falls through to the OEM code page. The ignored fields spell a name beginning
// with Other, so using one by mistake would change the text. FieldAfterAnotherField makes the
// reader step over 4 + 5 = 9 bytes of timestamp first. FieldCutShortIgnored keeps 12 of 19 bytes,
// which leaves 8 of the 15 data bytes that the header declares.
INSTANTIATE_TEST_SUITE_P(
    Rule, EntryNameRuleTest,
    testing::Values(
        RuleCase{"FlagOutranksTheField", {kUtf8, 0x0800, 0, UnicodePathField(kUtf8, "Other.xlsx")}, kName,
                 TNameReading::Utf8Flag},
        RuleCase{"FieldOverAnAsciiStandIn", {"Da_ov_.xlsx", 0, 0, UnicodePathField("Da_ov_.xlsx", kUtf8)}, kName,
                 TNameReading::UnicodePathField},
        RuleCase{"FieldAfterAnotherField", {kCp852, 0, 0, kTimestampField + UnicodePathField(kCp852, "Jin\xc3\xa9.xlsx")},
                 L"Jin\u00e9.xlsx", TNameReading::UnicodePathField},
        RuleCase{"FieldOfAnotherVersionIgnored", {kCp852, 0, 0, UnicodePathField(kCp852, "Other.xlsx", 2)}, kName,
                 TNameReading::OemCodePage},
        RuleCase{"FieldWithBrokenUtf8Ignored", {kCp852, 0, 0, UnicodePathField(kCp852, "Other\xc5.xlsx")}, kName,
                 TNameReading::OemCodePage},
        RuleCase{"FieldCutShortIgnored", {kCp852, 0, 0, UnicodePathField(kCp852, "Other.xlsx").substr(0, 12)}, kName,
                 TNameReading::OemCodePage},
        RuleCase{"UnixHostUtf8WithoutField", {kUtf8, 0, 3, ""}, kName, TNameReading::UnixHostUtf8},
        RuleCase{"NtfsHostUtf8BytesReadAsOem", {kUtf8, 0, 10, ""}, L"Da\u253c\u0142ov\u251c\u0119.xlsx",
                 TNameReading::OemCodePage},
        RuleCase{"EmptyName", {"", 0, 0, ""}, L"", TNameReading::Ascii}),
    [](const testing::TestParamInfo<RuleCase>& info) { return info.param.label; });

// The OEM code page is the one handed in, and the maker is told which.
TEST(EntryNameOemCodePageTest, DecodesWithTheCodePageHandedIn)
{
    // The decoder ignores its bytes and returns a fixed text, so that text can only have come
    // through the object handed in.
    const TOemCodePage other{437, [](std::string_view) { return std::wstring(L"in 437"); }};
    EXPECT_EQ(ReadEntryName({kCp852, 0, 0, ""}, other).text, L"in 437");
    EXPECT_EQ(NameReadingText(TNameReading::OemCodePage, other), "name stored in the OEM code page, read as 437");
}
}
