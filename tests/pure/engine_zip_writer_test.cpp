#include "engine/ZipWriter.h"

#include "engine/DeflatePieces.h"

#include "base/UnicodeConvert.h"
#include "setupdat/ZipEntryReader.h"
#include "setupdat/ZipHandles.h"
#include "support/SetupDatFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <stdexcept>

namespace {
namespace fs = std::filesystem;

// Records what the writer reports and asks for a stop as a file begins or
// once a file has been reported half done.
class TRecordingProgress : public TArchiveProgress {
public:
    void FileStarted(std::size_t index, const TArchiveItem&) override { started.push_back(index); }
    void FileBytes(std::uint64_t done, std::uint64_t size) override
    {
        EXPECT_LE(done, size);
        lastDone = done;
        halfDone = done > 0 && done >= size / 2;
        ++pieces;
    }
    bool StopRequested() override
    {
        const bool atFile = !started.empty() && started.back() == stopAtFile;
        return atFile && (!stopHalfWay || halfDone);
    }

    std::optional<std::size_t> stopAtFile;
    bool stopHalfWay = false;
    bool halfDone = false;
    std::vector<std::size_t> started;
    std::uint64_t lastDone = 0;
    int pieces = 0;
};

std::string RandomBytes(std::size_t size)
{
    std::mt19937 generator(7);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = char(generator());
    return bytes;
}

// Text that compresses, but not to nothing: lines of records that differ.
std::string Records(std::size_t size)
{
    std::mt19937 generator(11);
    std::string text;
    while (text.size() < size)
        text += std::to_string(generator() % 100000) + ";Novák;" + std::to_string(generator() % 1000000) + "\r\n";
    text.resize(size);
    return text;
}

// An installation in miniature: a file of several MiB that does not compress,
// one larger than what is deflated whole, text that compresses, an empty file
// and a Czech name in a sub-folder.
struct TInstallation {
    TScratchFolder folder{"norvik-zipwriter-"};
    std::vector<std::pair<std::wstring, std::string>> files = {
        {L"Norvik.exe", RandomBytes(3 * 1024 * 1024 + 17)},
        {L"Norvik.INI", std::string(200000, 'x') + "[Norvik]\r\nServer=SQL1\r\n"},
        {L"System\\empty.dll", ""},
        {L"Help\\cs\\Příručka účetní.txt", "Nápověda"},
        {L"Data\\export.csv", Records(std::size_t(2 * kWholeFileLimit + 12345))},
    };
    std::vector<TArchiveItem> items;

    TInstallation()
    {
        for (const auto& [name, bytes] : files) {
            std::wstring relative = name;
            std::replace(relative.begin(), relative.end(), L'\\', L'/');
            WriteScratchFile(folder, NativePath(relative), bytes);
            items.push_back({WidePath(folder.Path() / NativePath(relative)), name});
        }
        // A time in the past, in whole seconds, so that the archive's copy can be told from "now".
        const auto then = std::chrono::sys_days{std::chrono::year{2021} / 3 / 5} + std::chrono::hours{14} +
                          std::chrono::minutes{7} + std::chrono::seconds{8};
        fs::last_write_time(NativePath(items[0].source), std::chrono::file_clock::from_sys(then));
    }

    fs::path Archive() const { return folder.Path() / "Backup" / "Backup20210305140708.zip"; }
};

std::time_t FileTime(const fs::path& file)
{
    return std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(fs::last_write_time(file)));
}

// Every entry read back with libzip: its name with slashes, its bytes and its time.
struct TReadEntry {
    std::string bytes;
    std::time_t modified;
    zip_uint16_t method;
};

std::map<std::string, TReadEntry> ReadBack(const fs::path& archive)
{
    int code = 0;
    TZipHandle handle(zip_open(Utf8FromWide(WidePath(archive)).c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!handle) throw std::runtime_error("cannot open the archive: " + ZipErrorText(code));
    std::map<std::string, TReadEntry> entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(handle.get(), 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(handle.get(), zip_uint64_t(i), 0, &stat);
        TReadEntry& entry = entries[stat.name];
        ReadZipEntry(handle.get(), zip_uint64_t(i), "",
                     [&](const char* data, std::size_t size) { entry.bytes.append(data, size); });
        entry.modified = stat.mtime;
        entry.method = stat.comp_method;
    }
    return entries;
}

std::vector<std::string> LeftInFolder(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

class ZipWriter : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(installation.Archive().parent_path()); }

    TInstallation installation;
    TRecordingProgress progress;
};

TEST_F(ZipWriter, PacksEveryFileUnderItsRelativeNameWithItsBytesAndTime)
{
    const TArchiveResult result = WriteZipArchive(WidePath(installation.Archive()), installation.items, progress);
    ASSERT_EQ(result.status, TArchiveStatus::Written) << result.reason;

    const auto entries = ReadBack(installation.Archive());
    ASSERT_EQ(entries.size(), installation.files.size());
    for (std::size_t i = 0; i < installation.items.size(); ++i) {
        const TArchiveItem& item = installation.items[i];
        std::wstring name = item.entryName;
        std::replace(name.begin(), name.end(), L'\\', L'/');
        const auto found = entries.find(Utf8FromWide(name));
        ASSERT_NE(found, entries.end()) << Utf8FromWide(name);
        EXPECT_EQ(found->second.bytes, installation.files[i].second) << found->first;
        EXPECT_EQ(found->second.method, ZIP_CM_DEFLATE) << found->first;
        EXPECT_LE(std::abs(double(found->second.modified - FileTime(NativePath(item.source)))), 2.0) << found->first;
    }
    EXPECT_EQ(progress.started, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    EXPECT_GE(progress.pieces, int(2 * kWholeFileLimit / kFilePartBytes)) << "the large file is reported piece by piece";
}

#ifdef NORVIK_ZIP_CHECK_SCRIPT
// What other tools make of the archive: the ones the support and the users have.
TEST_F(ZipWriter, ArchiveIsSoundForUnzipSevenZipAndPython)
{
    ASSERT_EQ(WriteZipArchive(WidePath(installation.Archive()), installation.items, progress).status,
              TArchiveStatus::Written);
    const std::string archive = "'" + installation.Archive().string() + "'";
    EXPECT_EQ(std::system(("unzip -tqq " + archive).c_str()), 0);
    EXPECT_EQ(std::system(("7z t -bso0 -bsp0 " + archive).c_str()), 0);
    EXPECT_EQ(std::system((std::string("'") + NORVIK_PYTHON3 + "' '" + NORVIK_ZIP_CHECK_SCRIPT + "' " + archive +
                           " '" + installation.folder.Path().string() + "'")
                              .c_str()),
              0);
}
#endif

TEST_F(ZipWriter, ReplacesAFileOfTheSameName)
{
    WriteScratchFile(installation.folder, fs::path("Backup") / installation.Archive().filename(), "not an archive");
    ASSERT_EQ(WriteZipArchive(WidePath(installation.Archive()), installation.items, progress).status,
              TArchiveStatus::Written);
    EXPECT_EQ(ReadBack(installation.Archive()).size(), installation.files.size());
}

// However the writing ends early, nothing is left in the backup folder: no
// archive and no temporary file of the writer, while the threads that
// deflate ahead are still at work.
TEST_F(ZipWriter, StopInTheMiddleLeavesNoArchive)
{
    struct TCase {
        std::size_t file;
        bool halfWay;
    };
    for (const TCase stop : {TCase{2, false}, TCase{4, true}}) {
        SCOPED_TRACE(testing::Message() << "stop at file " << stop.file << (stop.halfWay ? " half way" : ""));
        TRecordingProgress stopping;
        stopping.stopAtFile = stop.file;
        stopping.stopHalfWay = stop.halfWay;
        const TArchiveResult result = WriteZipArchive(WidePath(installation.Archive()), installation.items, stopping);
        EXPECT_EQ(result.status, TArchiveStatus::Stopped);
        EXPECT_EQ(stopping.started.back(), stop.file);
        if (stop.halfWay) {
            EXPECT_LT(stopping.lastDone, installation.files[stop.file].second.size());
        }
        EXPECT_TRUE(LeftInFolder(installation.Archive().parent_path()).empty());
    }
}

TEST_F(ZipWriter, FileThatCannotBeReadFailsNamingItAndLeavesNoArchive)
{
    fs::remove(NativePath(installation.items[2].source));
    const TArchiveResult result = WriteZipArchive(WidePath(installation.Archive()), installation.items, progress);
    EXPECT_EQ(result.status, TArchiveStatus::Failed);
    EXPECT_NE(result.reason.find("empty.dll"), std::string::npos) << result.reason;
    EXPECT_TRUE(LeftInFolder(installation.Archive().parent_path()).empty());
}

// The pieces are read on threads, ahead of the writing: a file that is there
// when the packing starts but cannot be read still fails the archive under
// its own name, however many files around it are being deflated.
TEST_F(ZipWriter, FileThatFailsWhileOthersAreDeflatedFailsNamingIt)
{
    std::vector<TArchiveItem> items;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "page" + std::to_string(i) + ".html";
        items.push_back({WriteScratchFile(installation.folder, name, Records(64 * 1024 + i)), WidePath(name)});
    }
    // A folder passes for a file until it is read.
    fs::create_directories(installation.folder.Path() / "Unreadable.dll");
    items.insert(items.begin() + 25, {WidePath(installation.folder.Path() / "Unreadable.dll"), L"Unreadable.dll"});

    const TArchiveResult result = WriteZipArchive(WidePath(installation.Archive()), items, progress);
    EXPECT_EQ(result.status, TArchiveStatus::Failed);
    EXPECT_NE(result.reason.find("cannot read"), std::string::npos) << result.reason;
    EXPECT_NE(result.reason.find("Unreadable.dll"), std::string::npos) << result.reason;
    EXPECT_EQ(progress.started.back(), 25u);
    EXPECT_TRUE(LeftInFolder(installation.Archive().parent_path()).empty());
}

TEST_F(ZipWriter, FolderThatDoesNotExistFailsWithTheReason)
{
    const fs::path archive = installation.folder.Path() / "missing" / "Backup1.zip";
    const TArchiveResult result = WriteZipArchive(WidePath(archive), installation.items, progress);
    EXPECT_EQ(result.status, TArchiveStatus::Failed);
    EXPECT_NE(result.reason.find("Backup1.zip"), std::string::npos) << result.reason;
}

TEST_F(ZipWriter, ErrorOfTheProgressPassesOnAndLeavesNoArchive)
{
    class TThrowing : public TRecordingProgress {
        void FileStarted(std::size_t index, const TArchiveItem&) override
        {
            if (index == 1) throw std::runtime_error("window gone");
        }
    } throwing;
    EXPECT_THROW(WriteZipArchive(WidePath(installation.Archive()), installation.items, throwing), std::runtime_error);
    EXPECT_TRUE(LeftInFolder(installation.Archive().parent_path()).empty());
}

// Whole files up to the limit, parts of a fixed size beyond it, the last part
// of each file marked.
TEST(DeflatePieces, LargeFilesAreCutIntoPartsAndSmallOnesStayWhole)
{
    const std::uint64_t part = kFilePartBytes;
    const std::vector<TDeflatePiece> pieces = CutIntoPieces({0, kWholeFileLimit, kWholeFileLimit + 1, 7});
    const std::vector<TDeflatePiece> expected = {
        {0, 0, 0, true},
        {1, 0, kWholeFileLimit, true},
        {2, 0, part, false},
        {2, part, part, false},
        {2, 2 * part, part, false},
        {2, 3 * part, part, false},
        {2, 4 * part, 1, true},
        {3, 0, 7, true},
    };
    ASSERT_EQ(pieces.size(), expected.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pieces[i].file, expected[i].file);
        EXPECT_EQ(pieces[i].offset, expected[i].offset);
        EXPECT_EQ(pieces[i].length, expected[i].length);
        EXPECT_EQ(pieces[i].lastOfFile, expected[i].lastOfFile);
    }
}
}
