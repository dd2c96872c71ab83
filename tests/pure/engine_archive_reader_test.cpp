// The archive reader on packages made by 7z, zip, Python, NorvikPack and the
// ZipWriter: what it lists and what it writes, and that a stop, a bad entry or
// one whose fields lie leaves no file behind.
#include "engine/ArchiveReader.h"
#include "engine/ZipWriter.h"
#include "setupdat/NativePath.h"
#include "setupdat/ScratchFolder.h"
#include "setupdat/ZipEntryReader.h"
#include "support/ZipEntryDamage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

namespace {
namespace fs = std::filesystem;

const char* kPassword = "Norvik-Package-7";

std::wstring Fixture(const std::wstring& name)
{
    const char* folder = std::getenv("NORVIK_PACKAGE_FIXTURES");
    if (!folder) return {};
    return WidePath(fs::path(folder) / NativePath(name));
}

std::string ReadFile(const std::wstring& path)
{
    std::ifstream file(NativePath(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class ArchiveReaderWithPackages : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(Fixture(L"").empty()) << "NORVIK_PACKAGE_FIXTURES names the folder of make_package_fixtures.py";
    }

    TScratchFolder scratch{"norvik-reader-"};
};

// The files of the base packages and the day they were packed: 4 March 2021 10:20:30 local time.
const std::map<std::wstring, std::wstring> kBaseFiles = {
    {L"Norvik.exe", L"tree/Norvik.exe"},
    {L"System/Tisk.dll", L"tree/System/Tisk.dll"},
    {L"Help/cs/Uvod.htm", L"tree/Help/cs/Uvod.htm"},
};
constexpr std::uint16_t kPackedDate = ((2021 - 1980) << 9) | (3 << 5) | 4;
constexpr std::uint16_t kPackedTime = (10 << 11) | (20 << 5) | (30 / 2);

class ArchiverWithPackages : public ArchiveReaderWithPackages, public testing::WithParamInterface<const wchar_t*> {};

TEST_P(ArchiverWithPackages, ListsAndWritesEveryFileAsPacked)
{
    TArchiveReader reader(Fixture(GetParam()), kPassword, BuiltInOemCodePage());
    std::map<std::wstring, const TArchiveEntry*> files;
    for (const TArchiveEntry& entry : reader.Entries())
        if (!entry.IsFolder()) files[entry.name] = &entry;
    ASSERT_EQ(files.size(), kBaseFiles.size());

    for (const auto& [name, packed] : kBaseFiles) {
        ASSERT_TRUE(files.count(name)) << testing::PrintToString(name);
        const TArchiveEntry& entry = *files[name];
        const std::string expected = ReadFile(Fixture(packed));
        EXPECT_EQ(entry.size, expected.size());
        EXPECT_EQ(entry.modified.date, kPackedDate) << testing::PrintToString(name);
        EXPECT_EQ(entry.modified.time, kPackedTime) << testing::PrintToString(name);

        const std::wstring target = scratch.Folder() + entry.FileName();
        std::uint64_t lastDone = 0;
        EXPECT_TRUE(reader.ExtractToFile(entry, target, [&](std::uint64_t done, std::uint64_t size) {
            EXPECT_GT(done, lastDone);
            EXPECT_EQ(size, expected.size());
            lastDone = done;
            return true;
        }));
        EXPECT_EQ(lastDone, expected.size());
        EXPECT_EQ(ReadFile(target), expected) << testing::PrintToString(name);
    }
}

INSTANTIATE_TEST_SUITE_P(Archivers, ArchiverWithPackages,
                         testing::Values(L"base-aes256.zip", L"base-traditional.zip", L"base-plain.zip"));

const TArchiveEntry& EntryNamed(const TArchiveReader& reader, const std::wstring& name)
{
    for (const TArchiveEntry& entry : reader.Entries())
        if (entry.name == name) return entry;
    throw std::runtime_error("no such entry");
}

TEST_F(ArchiveReaderWithPackages, StopInsideAnEntryLeavesNoFile)
{
    TArchiveReader reader(Fixture(L"big.zip"), kPassword, BuiltInOemCodePage());
    const std::wstring target = scratch.Folder() + L"Big.bin";
    int pieces = 0;
    EXPECT_FALSE(reader.ExtractToFile(EntryNamed(reader, L"Big.bin"), target,
                                      [&](std::uint64_t, std::uint64_t) { return ++pieces < 3; }));
    EXPECT_EQ(pieces, 3);
    EXPECT_FALSE(fs::exists(NativePath(target)));
}

TEST_F(ArchiveReaderWithPackages, WrongPasswordThrowsAndLeavesNoFile)
{
    TArchiveReader reader(Fixture(L"base-aes256.zip"), "Norvik-Package-8", BuiltInOemCodePage());
    const std::wstring target = scratch.Folder() + L"Norvik.exe";
    EXPECT_THROW(reader.ExtractToFile(EntryNamed(reader, L"Norvik.exe"), target, {}), TZipEntryError);
    EXPECT_FALSE(fs::exists(NativePath(target)));
}

TEST_F(ArchiveReaderWithPackages, FileInAMissingFolderIsNotCreated)
{
    TArchiveReader reader(Fixture(L"base-plain.zip"), "", BuiltInOemCodePage());
    const std::wstring target = scratch.Folder() + L"missing/Norvik.exe";
    EXPECT_THROW(reader.ExtractToFile(EntryNamed(reader, L"Norvik.exe"), target, {}), TEntryFileNotCreated);
}

TEST_F(ArchiveReaderWithPackages, EmptyArchiveListsNothingAndANonArchiveThrows)
{
    EXPECT_TRUE(TArchiveReader(Fixture(L"empty.zip"), "", BuiltInOemCodePage()).Entries().empty());
    EXPECT_THROW(TArchiveReader(Fixture(L"tree/Norvik.exe"), "", BuiltInOemCodePage()), std::runtime_error);
    EXPECT_THROW(TArchiveReader(Fixture(L"no-such.zip"), "", BuiltInOemCodePage()), std::runtime_error);
}

// Every entry, in stored order, for WillExtract.
std::vector<std::uint64_t> AllIndices(const TArchiveReader& reader)
{
    std::vector<std::uint64_t> indices;
    for (const TArchiveEntry& entry : reader.Entries()) indices.push_back(entry.index);
    return indices;
}

// The keys of each entry derived as it is read, or ahead on the second thread.
constexpr bool kKeysAhead[] = {false, true};

const char* KeysTrace(bool ahead)
{
    return ahead ? "keys derived ahead" : "keys derived in turn";
}

// AES in every strength, stored and deflated, as 7z writes it (AE-2), as an
// encoder written apart from it and from libzip does (AE-1, with a checksum)
// and as the maker's NorvikPack does (AES-256, deflated); each package holds
// an empty file and files that span several pieces.
class AesArchiverWithPackages : public ArchiveReaderWithPackages, public testing::WithParamInterface<const wchar_t*> {};

TEST_P(AesArchiverWithPackages, WritesEveryFileAsPacked)
{
    for (const bool ahead : kKeysAhead) {
        SCOPED_TRACE(KeysTrace(ahead));
        TArchiveReader reader(Fixture(GetParam()), kPassword, BuiltInOemCodePage());
        ASSERT_EQ(reader.Entries().size(), 3u);
        if (ahead) reader.WillExtract(AllIndices(reader));
        for (const TArchiveEntry& entry : reader.Entries()) {
            const std::wstring target = scratch.Folder() + entry.FileName();
            EXPECT_TRUE(reader.ExtractToFile(entry, target, {}));
            EXPECT_EQ(ReadFile(target), ReadFile(Fixture(L"aes-tree/" + entry.name)))
                << testing::PrintToString(entry.name);
        }
    }
}

TEST_P(AesArchiverWithPackages, WrongPasswordIsRefusedAndLeavesNoFile)
{
    for (const bool ahead : kKeysAhead) {
        SCOPED_TRACE(KeysTrace(ahead));
        TArchiveReader reader(Fixture(GetParam()), "Norvik-Package-8", BuiltInOemCodePage());
        if (ahead) reader.WillExtract(AllIndices(reader));
        for (const TArchiveEntry& entry : reader.Entries()) {
            SCOPED_TRACE(testing::PrintToString(entry.name));
            const std::wstring target = scratch.Folder() + entry.FileName();
            try {
                reader.ExtractToFile(entry, target, {});
                ADD_FAILURE() << "extracted with a wrong password";
            } catch (const TZipEntryError& error) {
                // One wrong password in 65,536 passes the verifier and then fails the authentication code.
                EXPECT_TRUE(error.ZipCode == ZIP_ER_WRONGPASSWD || error.ZipCode == ZIP_ER_CRC) << error.what();
            }
            EXPECT_FALSE(fs::exists(NativePath(target)));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Packages, AesArchiverWithPackages,
    testing::Values(L"aes-7z-128-stored.zip", L"aes-7z-128-deflated.zip", L"aes-7z-192-stored.zip",
                    L"aes-7z-192-deflated.zip", L"aes-7z-256-stored.zip", L"aes-7z-256-deflated.zip",
                    L"aes-python-128-stored.zip", L"aes-python-128-deflated.zip", L"aes-python-192-stored.zip",
                    L"aes-python-192-deflated.zip", L"aes-python-256-stored.zip", L"aes-python-256-deflated.zip",
                    L"aes-norvikpack.zip"));

// aes-many.zip: Part00.txt (empty) to Part29.txt, Part12.txt with a wrong authentication code.
std::string ManyPacked(const std::wstring& name)
{
    return ReadFile(Fixture(L"aes-many-tree/" + name));
}

// The entry fails with its authentication code and leaves no file; any other is written as packed.
void ExpectExtractedOrRefused(TArchiveReader& reader, const TArchiveEntry& entry, const std::wstring& target)
{
    SCOPED_TRACE(testing::PrintToString(entry.name));
    if (entry.name != L"Part12.txt") {
        EXPECT_TRUE(reader.ExtractToFile(entry, target, {}));
        EXPECT_EQ(ReadFile(target), ManyPacked(entry.name));
        return;
    }
    try {
        reader.ExtractToFile(entry, target, {});
        ADD_FAILURE() << "extracted despite a wrong authentication code";
    } catch (const TZipEntryError& error) {
        EXPECT_EQ(error.ZipCode, ZIP_ER_CRC);
    }
    EXPECT_FALSE(fs::exists(NativePath(target)));
}

// The thread runs past the failing entry while it is read; the entries after it still get their own keys.
TEST_F(ArchiveReaderWithPackages, KeysDerivedAheadServeTheEntriesPastAFailingOne)
{
    TArchiveReader reader(Fixture(L"aes-many.zip"), kPassword, BuiltInOemCodePage());
    ASSERT_EQ(reader.Entries().size(), 30u);
    reader.WillExtract(AllIndices(reader));
    for (const TArchiveEntry& entry : reader.Entries())
        ExpectExtractedOrRefused(reader, entry, scratch.Folder() + entry.name);
}

// Entries read in another order than announced, and one read again, as a repeated entry is.
TEST_F(ArchiveReaderWithPackages, KeysDerivedAheadNeverGoToAnotherEntry)
{
    TArchiveReader reader(Fixture(L"aes-many.zip"), kPassword, BuiltInOemCodePage());
    reader.WillExtract(AllIndices(reader));
    const std::vector<TArchiveEntry>& entries = reader.Entries();
    std::vector<const TArchiveEntry*> order = {&entries[3], &entries[1], &entries[3]};
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) order.push_back(&*entry);
    for (const TArchiveEntry* entry : order) ExpectExtractedOrRefused(reader, *entry, scratch.Folder() + entry->name);
}

// A stop inside an entry leaves no file, and the thread ends with the reader
// although keys of later entries were still to come.
TEST_F(ArchiveReaderWithPackages, StopInTheMiddleOfAPackageEndsTheThreadAndLeavesNoFile)
{
    auto reader = std::make_unique<TArchiveReader>(Fixture(L"aes-many.zip"), kPassword, BuiltInOemCodePage());
    reader->WillExtract(AllIndices(*reader));
    const std::vector<TArchiveEntry>& entries = reader->Entries();
    for (std::size_t i = 0; i < 10; ++i) ExpectExtractedOrRefused(*reader, entries[i], scratch.Folder() + entries[i].name);
    const std::wstring stopped = scratch.Folder() + entries[10].name;
    EXPECT_FALSE(reader->ExtractToFile(entries[10], stopped, [](std::uint64_t, std::uint64_t) { return false; }));
    EXPECT_FALSE(fs::exists(NativePath(stopped)));
    reader.reset();
}

// What extracting an entry with a wrong authentication code came to: the
// error (ZIP_ER_CRC) and how many bytes were handed over before it.
struct TRefusal {
    std::string error;
    std::uint64_t handedOver = 0;
};

TRefusal RefusedForItsCode(TArchiveReader& reader, const std::wstring& name, const std::wstring& target)
{
    TRefusal refusal;
    try {
        reader.ExtractToFile(EntryNamed(reader, name), target, [&](std::uint64_t done, std::uint64_t) {
            refusal.handedOver = done;
            return true;
        });
        ADD_FAILURE() << "extracted despite a wrong authentication code";
    } catch (const TZipEntryError& error) {
        EXPECT_EQ(error.ZipCode, ZIP_ER_CRC);
        refusal.error = error.what();
    }
    EXPECT_FALSE(fs::exists(NativePath(target)));
    return refusal;
}

TEST_F(ArchiveReaderWithPackages, WrongAuthenticationCodeRefusesTheEntryAndLeavesNoFile)
{
    TArchiveReader reader(Fixture(L"damaged-aes-code.zip"), kPassword, BuiltInOemCodePage());
    const TRefusal refusal = RefusedForItsCode(reader, L"Data.bin", scratch.Folder() + L"Data.bin");
    EXPECT_EQ(refusal.error, "entry Data.bin fails its checksum: the password may be wrong or the entry damaged");
    EXPECT_EQ(refusal.handedOver, 0u) << "an entry read whole is checked before any of it is handed over";
    // The entries beside it carry their right codes.
    EXPECT_TRUE(reader.ExtractToFile(EntryNamed(reader, L"Text.txt"), scratch.Folder() + L"Text.txt", {}));
}

// Entries too large to be read whole stream piece by piece, stored (AE-1 with
// its checksum) and deflated (7z); the authentication code of one is checked
// only after its data was handed over, and the file is dropped then.
TEST_F(ArchiveReaderWithPackages, LargeEntriesStreamAndAreCheckedAtTheirEnd)
{
    for (const wchar_t* package : {L"aes-large.zip", L"aes-large-7z.zip"}) {
        SCOPED_TRACE(testing::PrintToString(package));
        TArchiveReader reader(Fixture(package), kPassword, BuiltInOemCodePage());
        reader.WillExtract(AllIndices(reader));
        const std::wstring target = scratch.Folder() + L"Large.txt";
        int pieces = 0;
        EXPECT_TRUE(reader.ExtractToFile(EntryNamed(reader, L"Large.txt"), target, [&](std::uint64_t, std::uint64_t) {
            ++pieces;
            return true;
        }));
        EXPECT_EQ(ReadFile(target), ReadFile(Fixture(L"aes-large-tree/Large.txt")));
        EXPECT_GT(pieces, 4);
    }

    TArchiveReader reader(Fixture(L"aes-large.zip"), kPassword, BuiltInOemCodePage());
    EXPECT_EQ(RefusedForItsCode(reader, L"Wrong.txt", scratch.Folder() + L"Wrong.txt").handedOver,
              fs::file_size(NativePath(Fixture(L"aes-large-tree/Wrong.txt"))));
}

// The recovery leaves a file alone only when it holds the saved bytes; size and day alone would keep
// a same-day build of the same size.
TEST_F(ArchiveReaderWithPackages, FileHoldsEntryOnlyWithTheSameBytes)
{
    TArchiveReader reader(Fixture(L"base-plain.zip"), "", BuiltInOemCodePage());
    const auto entry = std::find_if(reader.Entries().begin(), reader.Entries().end(),
                                    [](const TArchiveEntry& e) { return e.name == L"Norvik.exe"; });
    ASSERT_NE(entry, reader.Entries().end());
    const std::string packed = ReadFile(Fixture(L"tree/Norvik.exe"));
    std::string sameSizeOtherBytes = packed;
    sameSizeOtherBytes[sameSizeOtherBytes.size() / 2] ^= 0x01;

    const struct {
        const char* name;
        std::string content;
        bool holds;
    } cases[] = {
        {"the same bytes", packed, true},
        {"one bit changed", sameSizeOtherBytes, false},
        {"one byte short", packed.substr(0, packed.size() - 1), false},
        {"one byte more", packed + "x", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring file = scratch.Folder() + L"Norvik.exe";
        std::ofstream(NativePath(file), std::ios::binary | std::ios::trunc) << c.content;
        EXPECT_EQ(FileHoldsEntry(file, *entry), c.holds);
    }
    EXPECT_FALSE(FileHoldsEntry(scratch.Folder() + L"no-such-file", *entry));
}

// The damages of one field of Entry.txt, as a faulty writer or a damaged medium leaves them.
struct TEntryDamage {
    const char* name;
    TEntryFieldDamage damage;
};

const TEntryDamage kNoStoredBytes{"compressed size 0", [](TEntryFields& fields) { fields.compressedSize = 0; }};
const TEntryDamage kLargerSize{"stated size larger", [](TEntryFields& fields) { fields.size += 1; }};
const TEntryDamage kSmallerSize{"stated size smaller", [](TEntryFields& fields) { fields.size -= 1; }};
// The low bit only: without a data descriptor the traditional check byte is the checksum's high byte.
const TEntryDamage kWrongCrc{"wrong checksum", [](TEntryFields& fields) { fields.crc ^= 1; }};
const TEntryDamage kTraditionalHeaderCut{"cut in the 12-byte header",
                                         [](TEntryFields& fields) { fields.compressedSize = 11; }};
// AES-256: a 16-byte salt, the 2-byte verifier and the 10-byte authentication code.
const TEntryDamage kAesHeaderCut{"cut in salt, verifier and code",
                                 [](TEntryFields& fields) { fields.compressedSize = 16 + 2 + 10 - 1; }};

struct TDamagedPackage {
    const wchar_t* package;  // entry-*.zip of the fixtures, or the ZipWriter's when null
    std::vector<TEntryDamage> damages;
};

// 7z's AE-2 entries keep no checksum to lie about: their authentication code stands in for it.
const TDamagedPackage kDamagedPackages[] = {
    {L"entry-zip-stored.zip", {kNoStoredBytes, kLargerSize, kSmallerSize, kWrongCrc}},
    {L"entry-zip-deflated.zip", {kNoStoredBytes, kLargerSize, kSmallerSize, kWrongCrc}},
    {L"entry-zip-traditional.zip", {kNoStoredBytes, kLargerSize, kSmallerSize, kWrongCrc, kTraditionalHeaderCut}},
    {L"entry-zip-traditional-stored.zip",
     {kNoStoredBytes, kLargerSize, kSmallerSize, kWrongCrc, kTraditionalHeaderCut}},
    {L"entry-7z-aes-stored.zip", {kNoStoredBytes, kLargerSize, kSmallerSize, kAesHeaderCut}},
    {L"entry-7z-aes-deflated.zip", {kNoStoredBytes, kLargerSize, kSmallerSize, kAesHeaderCut}},
    {L"entry-aes1-deflated.zip", {kNoStoredBytes, kLargerSize, kSmallerSize, kWrongCrc, kAesHeaderCut}},
    {L"entry-norvikpack.zip", {kNoStoredBytes, kLargerSize, kSmallerSize, kWrongCrc, kAesHeaderCut}},
    {nullptr, {kNoStoredBytes, kLargerSize, kSmallerSize, kWrongCrc}},
};

class TSilentProgress : public TArchiveProgress {
public:
    void FileStarted(std::size_t, const TArchiveItem&) override {}
    void FileBytes(std::uint64_t, std::uint64_t) override {}
    bool StopRequested() override { return false; }
};

// The entry files as the backup step packs them.
std::string ZipWriterPackage(const TScratchFolder& scratch)
{
    const std::wstring archive = scratch.Folder() + L"zipwriter.zip";
    std::vector<TArchiveItem> items;
    for (const wchar_t* name : {L"Entry.txt", L"Empty.txt", L"Next.txt"})
        items.push_back({Fixture(std::wstring(L"entry-tree/") + name), name});
    TSilentProgress progress;
    const TArchiveResult result = WriteZipArchive(archive, items, progress);
    if (result.status != TArchiveStatus::Written) throw std::runtime_error(result.reason);
    return ReadFile(archive);
}

void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    std::ofstream(NativePath(path), std::ios::binary | std::ios::trunc) << bytes;
}

// Every entry of the package is written as packed, the empty one too, whose
// compressed size is 0 where it is stored unencrypted.
void ExpectEveryEntryAsPacked(TArchiveReader& reader, const std::wstring& folder)
{
    for (const wchar_t* name : {L"Entry.txt", L"Empty.txt", L"Next.txt"}) {
        const std::wstring target = folder + name;
        EXPECT_TRUE(reader.ExtractToFile(EntryNamed(reader, name), target, {})) << testing::PrintToString(name);
        EXPECT_EQ(ReadFile(target), ReadFile(Fixture(std::wstring(L"entry-tree/") + name)))
            << testing::PrintToString(name);
    }
}

// Whatever its method and encryption, an entry whose fields lie is refused
// and leaves no file, while the entries beside it are written as packed.
TEST_F(ArchiveReaderWithPackages, EntryWhoseFieldsLieIsRefusedAndLeavesNoFile)
{
    for (const TDamagedPackage& row : kDamagedPackages) {
        const std::string whole = row.package ? ReadFile(Fixture(row.package)) : ZipWriterPackage(scratch);
        const std::string password = row.package ? kPassword : "";
        SCOPED_TRACE(row.package ? testing::PrintToString(row.package) : "ZipWriter");
        ASSERT_FALSE(whole.empty());
        const std::wstring package = scratch.Folder() + L"package.zip";
        WriteBytes(package, whole);
        {
            TArchiveReader reader(package, password, BuiltInOemCodePage());
            ExpectEveryEntryAsPacked(reader, scratch.Folder());
        }
        for (const TEntryDamage& damage : row.damages) {
            for (const bool ahead : kKeysAhead) {
                SCOPED_TRACE(std::string(damage.name) + ", " + KeysTrace(ahead));
                WriteBytes(package, WithDamagedEntry(whole, "Entry.txt", damage.damage));
                TArchiveReader reader(package, password, BuiltInOemCodePage());
                if (ahead) reader.WillExtract(AllIndices(reader));
                const std::wstring target = scratch.Folder() + L"Damaged.txt";
                try {
                    reader.ExtractToFile(EntryNamed(reader, L"Entry.txt"), target, {});
                    ADD_FAILURE() << "extracted " << fs::file_size(NativePath(target)) << " bytes";
                } catch (const TZipEntryError& error) {
                    EXPECT_NE(std::string(error.what()).find("Entry.txt"), std::string::npos) << error.what();
                    EXPECT_NE(error.ZipCode, ZIP_ER_WRONGPASSWD) << error.what();
                }
                EXPECT_FALSE(fs::exists(NativePath(target)));
                const std::wstring next = scratch.Folder() + L"Next.txt";
                EXPECT_TRUE(reader.ExtractToFile(EntryNamed(reader, L"Next.txt"), next, {}));
                EXPECT_EQ(ReadFile(next), "the entry after");
            }
        }
    }
}
}
