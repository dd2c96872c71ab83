// Norvik.INI as the installed client reads it: bytes in the system's ANSI
// code page, and never a file that was there before.
#include "base/ProcessState.h"
#include "base/Win32Error.h"
#include "engine/NorvikIni.h"
#include "log/InstallLog.h"
#include "setupdat/ScratchFolder.h"
#include "setupdat/SetupDat.h"
#include "support/TestDrives.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {
std::string ReadBytes(const std::wstring& path)
{
    // Binary mode keeps CR LF as it is on the disk. A file that cannot be opened gives an empty
    // string, not an error.
    std::ifstream file(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before the code under test looks at it.
    std::ofstream(path.c_str(), std::ios::binary) << bytes;
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The lines of a text whose every line ends in CR LF; a last line without one is kept as it is.
std::vector<std::string> CrLfLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // "A\r\n\r\nB" gives "A" with start moved to 3, then an empty line with start at 5, and leaves
    // "B" to the line below.
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    // After a closing CR LF start equals the size, so 62 ended lines give 62 entries and no empty
    // one after them.
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

bool LogHasEntry(const TInstallLog& log, const std::wstring& text)
{
    return std::any_of(log.Log().begin(), log.Log().end(),
                       [&](const std::wstring& line) { return line.find(text) != std::wstring::npos; });
}

class NorvikIniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Letters outside ASCII in both names make a wrong encoding visible in the bytes of the
        // file.
        setupDat.SQLServerName = L"SRV-ÚČTÁRNA\\SQLEXPRESS";
        setupDat.DBName = L"NorvikŽluťoučký";
        // CreateNorvikINI is given only a folder; the names reach it through this global.
        SetupDat = &setupDat;
        InstallLog = &log;
    }
    void TearDown() override
    {
        // Runs before the fixture's members are destroyed, so neither global is left pointing at a
        // dead object.
        InstallLog = nullptr;
        SetupDat = nullptr;
    }

    TSetupDat setupDat;
    TInstallLog log;
    TScratchFolder scratch{"norvik-ini-"};
};
}

TEST_F(NorvikIniTest, IsWrittenInTheAnsiCodePageWithCrLfAfterEveryLineAndNoByteOrderMark)
{
    // The test session runs with Czech regional settings, so the client reads the file as windows-1250.
    ASSERT_EQ(GetACP(), 1250u);
    const std::wstring folder = scratch.SubFolder(L"Cílová složka");

    // SubFolder's path ends in a backslash, which is cut off here; the next test passes it uncut,
    // so both forms are covered.
    CreateNorvikINI(folder.substr(0, folder.size() - 1));

    const std::string bytes = ReadBytes(folder + L"Norvik.INI");
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.substr(0, 4), ";---") << "no byte-order mark before the first line";
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << "the last line is ended too";
    // With 62 lines split at CR LF below, equal counts of LF and CR mean that neither stands alone
    // anywhere.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 62);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), 62);
    const std::vector<std::string> lines = CrLfLines(bytes);
    ASSERT_EQ(lines.size(), 62u);
    // The literal is split because a hex escape takes in every hex digit after it: "\xE1" followed
    // directly by "d" would be read as one longer escape.
    EXPECT_EQ(lines[3], ";--- \xF8\xE1"
                        "dky za\xE8\xEDnaj\xED"
                        "c\xED st\xF8"
                        "edn\xEDkem jsou ignorov\xE1ny");
    EXPECT_EQ(lines[34], "Server=SRV-\xDA\xC8T\xC1RNA\\SQLEXPRESS");
    // Ž is 8E and ť is 9D in windows-1250, while ISO 8859-2 would have AE and BB.
    EXPECT_EQ(lines[41], "SystemDB=Norvik\x8Elu\x9Dou\xE8k\xFD");
    EXPECT_EQ(lines[50], "LoginMode=2");
    EXPECT_EQ(lines[61], ";" + std::string(66, '-'));
    EXPECT_TRUE(LogHasEntry(log, L"CreateNorvikINI"));
    EXPECT_EQ(log.Uroven(), 0) << "the step's log bracket is closed";
}

TEST_F(NorvikIniTest, AFileThatIsThereAlreadyStaysAsItWas)
{
    const std::wstring folder = scratch.SubFolder(L"Norvik");
    // LoginMode=0 differs from the 2 that a new file gets, so an overwritten file could not pass
    // for the old one.
    const std::string administrators = "[SQLServer]\r\nServer=tcp:ERP-SQL,1433\r\nSystemDB=Norvik\r\nLoginMode=0\r\n";
    WriteBytes(folder + L"Norvik.INI", administrators);

    CreateNorvikINI(folder);

    EXPECT_EQ(ReadBytes(folder + L"Norvik.INI"), administrators);
    EXPECT_EQ(log.Uroven(), 0);
}

TEST_F(NorvikIniTest, AFolderThatCannotTakeTheFileRaisesAndClosesTheLogBracket)
{
    // The parent folder is missing as well, and the call is expected to throw rather than make the
    // path.
    const std::wstring missing = scratch.Folder() + L"Chybí\\Norvik";

    EXPECT_THROW(CreateNorvikINI(missing), Win32Error);

    EXPECT_FALSE(Exists(missing + L"\\Norvik.INI"));
    EXPECT_EQ(log.Uroven(), 0);
}

class NorvikIniOnTestDrives : public NorvikIniTest {};

// A half-written file would be "there already" for every later run, which would then never write a whole one.
TEST_F(NorvikIniOnTestDrives, AFullDiskLeavesNoHalfWrittenFile)
{
    const TSmallDrive drive = SmallDrive();
    if (drive.root.empty()) GTEST_SKIP() << drive.missingBecause;
    const std::wstring folder = drive.root + L"Norvik";
    // A folder left by an interrupted earlier run is accepted.
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    {
        // The folder is made before the drive is filled, and the filling ends with this block, as
        // the second CreateNorvikINI needs the room back.
        const TFilledDrive full(drive.root);
        try {
            CreateNorvikINI(folder);
            ADD_FAILURE() << "writing to a full disk succeeded";
        } catch (const Win32Error& error) {
            EXPECT_EQ(error.Code(), unsigned(ERROR_DISK_FULL)) << testing::PrintToString(error.Message());
        }
        EXPECT_FALSE(Exists(folder + L"\\Norvik.INI"));
    }
    CreateNorvikINI(folder);
    EXPECT_EQ(CrLfLines(ReadBytes(folder + L"\\Norvik.INI")).size(), 62u) << "a later run writes the whole file";
    // RemoveDirectoryW removes only an empty folder, so the file has to go first.
    DeleteFileW((folder + L"\\Norvik.INI").c_str());
    RemoveDirectoryW(folder.c_str());
}
