/*
 * Checks how an installed program is recognised in a folder and how its version decides whether
 * that folder may be updated. Two tests run over tables: each case fills a scratch folder of its
 * own by copying small built programs, TInfoInstall examines it, and the second test passes what
 * was found to KontrolaVerze with the version to install. The last test repeats the search in the
 * root of a real drive and is skipped where there is none.
 */
#include "base/text/Messages.h"
#include "setupdat/ScratchFolder.h"
#include "support/TestDrives.h"
#include "wizard/FolderChecks.h"
#include "wizard/InfoInstall.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <functional>

namespace {
// The small programs built with the tests: one carries the version 3.1.2.45, the other none.
std::wstring BuiltProgram(const wchar_t* name)
{
    wchar_t self[MAX_PATH];
    // The call returns the path's length, which becomes the length of the string. Cutting after
    // the last backslash finds the programs beside the test whatever the current folder is.
    const std::wstring path(self, GetModuleFileNameW(nullptr, self, MAX_PATH));
    return path.substr(0, path.find_last_of(L'\\') + 1) + name;
}
// These live as long as the program, so the case tables may keep bare pointers into them.
const std::wstring kVersioned = BuiltProgram(L"versioned_program.exe");
const std::wstring kUnversioned = BuiltProgram(L"unversioned_program.exe");

void Copy(const std::wstring& from, const std::wstring& to)
{
    // TRUE refuses to overwrite, so a file left in the target shows up as a failure. The assertion
    // leaves only this helper; the calling test goes on, marked as failed.
    ASSERT_TRUE(CopyFileW(from.c_str(), to.c_str(), TRUE)) << "copying to " << testing::PrintToString(to);
}

void WriteText(const std::wstring& path)
{
    std::ofstream(path.c_str()) << "[Norvik]\n";
}

// Drops the last character unseen, so the folder must be given with its trailing backslash.
std::wstring WithoutBackslash(const std::wstring& folder)
{
    return folder.substr(0, folder.size() - 1);
}

struct FolderCase {
    const char* what;
    // Fills the folder (given with a trailing backslash) and returns the folder text to examine.
    std::function<std::wstring(const std::wstring& folder)> make;
    bool exists;
    // The expected version pads its last part to four digits, so 45 becomes 0045; it is empty when
    // there is no program or no version in it.
    const wchar_t* versionExe;
};

TEST(InfoInstall, FindsNorvikExeAndItsVersionInAFolder)
{
    const FolderCase cases[] = {
        {"NORVIK.EXE with version information",
         [](const std::wstring& f) { Copy(kVersioned, f + L"NORVIK.EXE"); return WithoutBackslash(f); }, true,
         L"3.1.2.0045"},
        {"norvik.exe in lower case",
         [](const std::wstring& f) { Copy(kVersioned, f + L"norvik.exe"); return WithoutBackslash(f); }, true,
         L"3.1.2.0045"},
        {"the folder written with a trailing backslash",
         [](const std::wstring& f) { Copy(kVersioned, f + L"NORVIK.EXE"); return f; }, true, L"3.1.2.0045"},
        {"NORVIK.EXE without version information",
         [](const std::wstring& f) { Copy(kUnversioned, f + L"NORVIK.EXE"); return WithoutBackslash(f); }, true, L""},
        {"an empty folder", [](const std::wstring& f) { return WithoutBackslash(f); }, false, L""},
        {"other files only",
         [](const std::wstring& f) {
             WriteText(f + L"Norvik.INI");
             // Names that merely begin like the program's must not count as a find.
             Copy(kVersioned, f + L"NORVIK.EXE.old");
             Copy(kVersioned, f + L"Norvik2.exe");
             return WithoutBackslash(f);
         },
         false, L""},
        {"a folder named NORVIK.EXE",
         [](const std::wstring& f) {
             // A directory may bear the program's name, so matching the name alone is not enough.
             CreateDirectoryW((f + L"NORVIK.EXE").c_str(), nullptr);
             return WithoutBackslash(f);
         },
         false, L""},
        {"a missing folder", [](const std::wstring& f) { return f + L"Chybí"; }, false, L""},
        {"the program file itself named as the folder",
         [](const std::wstring& f) { Copy(kVersioned, f + L"NORVIK.EXE"); return f + L"NORVIK.EXE"; }, false, L""},
        {"a pattern instead of a folder",
         [](const std::wstring& f) { Copy(kVersioned, f + L"NORVIK.EXE"); return f.substr(0, f.size() - 3) + L"*"; },
         false, L""},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so a program copied for one cannot satisfy the next.
        TScratchFolder scratch("norvik-info-");
        const std::wstring text = c.make(scratch.SubFolder(L"Norvik"));
        const TInfoInstall info(text);
        // The text is kept exactly as given, with its trailing backslash or asterisk. The pattern
        // case cuts three characters, so "Norvik\" becomes "Norv*", which would match the real
        // folder if it were expanded.
        EXPECT_EQ(info.Adresar(), text);
        EXPECT_EQ(info.Exists(), c.exists);
        // The name depends only on the program being there, so a program without version
        // information still gives "Norvik".
        EXPECT_EQ(info.Version(), c.exists ? L"Norvik" : L"");
        EXPECT_EQ(info.VersionEXE(), c.versionExe);
    }
}

struct VerdictCase {
    const char* what;
    const wchar_t* program;  // copied as NORVIK.EXE; nullptr leaves the folder empty
    // The version to be installed, which is compared with the one found in the folder.
    const wchar_t* verzeExe;
    bool passed;
    // True when an installed program is to be updated; an empty folder passes the check but leaves
    // this false.
    bool updateVerion;
    TVerdictColour colour;
    const wchar_t* errorText;
    const wchar_t* versionText;
};

TEST(InfoInstall, DecidesWithKontrolaVerzeWhetherTheFolderIsUpdated)
{
    // The expected messages are Czech, so the language is set before any verdict is made.
    SetLanguageIndex(langCzech);
    // Version parts compare as numbers: 3.1.10.0001 is newer than 3.1.2.0045, though as text "10"
    // sorts before "2". Against 3.1.1.0999 the third part decides, and the larger 0999 after it no
    // longer counts.
    const VerdictCase cases[] = {
        {"same version", kVersioned.c_str(), L"3.1.2.0045", true, true, TVerdictColour::Green,
         L"Zvolené umístění obsahuje stejnou verzi systému 3.1.2.0045 jako je v instalaci", L"Norvik  3.1.2.0045"},
        {"older version installed", kVersioned.c_str(), L"3.1.10.0001", true, true, TVerdictColour::None, L"",
         L"Norvik  3.1.2.0045"},
        {"newer version installed", kVersioned.c_str(), L"3.1.1.0999", false, false, TVerdictColour::Red,
         L"Zvolené umístění obsahuje novější verzi systému Norvik než je v instalaci", L"Norvik  3.1.2.0045"},
        {"no version information", kUnversioned.c_str(), L"3.1.2.0045", true, true, TVerdictColour::None, L"",
         L"Norvik  "},
        {"nothing installed", nullptr, L"3.1.2.0045", true, false, TVerdictColour::None, L"", L""},
    };
    for (const VerdictCase& c : cases) {
        SCOPED_TRACE(c.what);
        TScratchFolder scratch("norvik-verdict-");
        const std::wstring folder = scratch.SubFolder(L"Norvik");
        if (c.program) Copy(c.program, folder + L"NORVIK.EXE");
        // The temporary lives until the whole statement ends, so what Found() returns stays valid
        // during the check.
        const TVersionCheck check = KontrolaVerze(TInfoInstall(folder).Found(), c.verzeExe);
        EXPECT_EQ(check.Passed(), c.passed);
        EXPECT_EQ(check.updateVerion, c.updateVerion);
        EXPECT_EQ(check.colour, c.colour);
        EXPECT_EQ(check.errorText, c.errorText);
        EXPECT_EQ(check.versionText, c.versionText);
    }
}

// A drive's root has no "." and ".." entries: its first entry already makes it not empty.
TEST(InfoInstallOnTestDrives, FindsNorvikExeAloneInADrivesRoot)
{
    const TSmallDrive drive = SmallDrive();
    if (drive.root.empty()) GTEST_SKIP() << drive.missingBecause;
    // Looks first, so that a program already on the drive cannot make the test pass.
    EXPECT_FALSE(TInfoInstall(drive.root).Exists()) << "the small drive is expected empty";

    Copy(kVersioned, drive.root + L"NORVIK.EXE");
    const TInfoInstall info(drive.root);
    // Deleted before the expectations, so the drive is left empty even if they fail. They still
    // hold because the object keeps what it found when it was built.
    DeleteFileW((drive.root + L"NORVIK.EXE").c_str());
    EXPECT_TRUE(info.Exists());
    EXPECT_EQ(info.VersionEXE(), L"3.1.2.0045");
}

} // namespace
