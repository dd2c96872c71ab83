/*
 * Checks how the name of an archive entry becomes a path on disk or is refused. JoinArchivePath
 * puts an entry under one base folder and gives nullopt for a name that would leave it or that
 * Windows would read differently. EntryTarget adds the package's own folder in between, guards the
 * installer's own folders as well, and gives either a path or the text of a refusal.
 */
#include "engine/ArchivePath.h"

#include <gtest/gtest.h>

namespace {
struct Case {
    const wchar_t* entry;
    const wchar_t* expected;  // nullptr: refused
};

// Slashes become backslashes, and one at the end stays, which marks a folder. Dots are judged by
// whole parts: "..data" is an ordinary name, ".." is not. Windows drops dots and blanks at the end
// of a part, so ".. " would climb like "..". Device names are refused in any case and with any
// extension, while COMET.dll only begins like one. "C:x.dll" is relative to the current folder of
// that drive.
const Case cases[] = {
    {L"Norvik.EXE", L"C:\\Norvik\\Norvik.EXE"},
    {L"Lang/cs/texts.ini", L"C:\\Norvik\\Lang\\cs\\texts.ini"},
    {L"Lang\\en\\texts.ini", L"C:\\Norvik\\Lang\\en\\texts.ini"},
    {L"Reports/", L"C:\\Norvik\\Reports\\"},
    {L"..data/file.txt", L"C:\\Norvik\\..data\\file.txt"},
    {L"Příručka/Úvod.pdf", L"C:\\Norvik\\Příručka\\Úvod.pdf"},
    {L"COMET.dll", L"C:\\Norvik\\COMET.dll"},
    // Names that would put a file elsewhere, or that Windows reads as something else.
    {L"", nullptr},
    {L"/", nullptr},
    {L"../outside.txt", nullptr},
    {L"a/../../outside.txt", nullptr},
    {L"a/..", nullptr},
    {L"./a.txt", nullptr},
    {L"a//b.txt", nullptr},
    {L"/Windows/system.ini", nullptr},
    {L"\\Windows\\system.ini", nullptr},
    {L"\\\\server\\share\\x", nullptr},
    {L"C:\\Windows\\x.dll", nullptr},
    {L"C:x.dll", nullptr},
    {L".. /outside.txt", nullptr},
    {L"... /outside.txt", nullptr},
    {L"name./x", nullptr},
    {L"CON", nullptr},
    {L"sub/nul.txt", nullptr},
    {L"Com1.log", nullptr},
    {L"LPT9", nullptr},
    {L"aux.tar.gz", nullptr},
    {L"file.txt:stream", nullptr},
    {L"what?.txt", nullptr},
    {L"tab\tname.txt", nullptr},
};
}

TEST(JoinArchivePath, KeepsEveryEntryUnderItsBaseFolder)
{
    for (const Case& c : cases) {
        const auto joined = JoinArchivePath(L"C:\\Norvik", c.entry);
        // A null expected value stands for nullopt, which is different from an empty path.
        if (c.expected)
            EXPECT_EQ(joined, std::wstring(c.expected)) << testing::PrintToString(std::wstring(c.entry));
        else
            EXPECT_EQ(joined, std::nullopt) << testing::PrintToString(std::wstring(c.entry));
    }
}

TEST(JoinArchivePath, ABaseEndingInABackslashGetsNoSecond)
{
    EXPECT_EQ(JoinArchivePath(L"C:\\Norvik\\", L"a.txt"), L"C:\\Norvik\\a.txt");
    EXPECT_EQ(JoinArchivePath(L"\\\\server\\share\\Norvik", L"a.txt"), L"\\\\server\\share\\Norvik\\a.txt");
}

TEST(EntryTarget, PutsAPackageUnderItsFolderWithOneBackslashBetween)
{
    struct TargetCase {
        const wchar_t* target;
        const wchar_t* dirInstall;
        const wchar_t* entry;
        const wchar_t* expected;
    };
    // Separators around the package folder do not matter: "Data", "\Data" and ".\Data\" all give
    // one Data level, and "." means the target itself, like an empty string.
    const TargetCase cases[] = {
        {L"C:\\Norvik", L"", L"a.txt", L"C:\\Norvik\\a.txt"},
        {L"C:\\Norvik\\", L"", L"a.txt", L"C:\\Norvik\\a.txt"},
        {L"C:\\Norvik", L"Data", L"a.txt", L"C:\\Norvik\\Data\\a.txt"},
        {L"C:\\Norvik\\", L"\\Data", L"sub/a.txt", L"C:\\Norvik\\Data\\sub\\a.txt"},
        {L"C:\\Norvik", L".\\Data\\", L"a.txt", L"C:\\Norvik\\Data\\a.txt"},
        {L"C:\\Norvik", L".", L"Reports/", L"C:\\Norvik\\Reports\\"},
        // The journal's and the backups' names are the installer's only at the top of the target.
        {L"C:\\Norvik", L"Data", L"Backup/x.zip", L"C:\\Norvik\\Data\\Backup\\x.zip"},
        {L"C:\\Norvik", L"Help", L"NorvikInstall.rollback/kept/0/0", L"C:\\Norvik\\Help\\NorvikInstall.rollback\\kept\\0\\0"},
    };
    for (const TargetCase& c : cases) {
        const TEntryTarget target = EntryTarget(c.target, c.dirInstall, c.entry);
        EXPECT_EQ(target.path, std::wstring(c.expected)) << testing::PrintToString(std::wstring(c.dirInstall) + L" " + c.entry);
        // Path and refusal exclude each other: with a path the refusal is empty, and a refused
        // entry has no path.
        EXPECT_EQ(target.refusal, "");
    }
}

TEST(EntryTarget, RefusesEntriesLeavingTheTargetOrReachingTheInstallersOwnFolders)
{
    struct RefusedCase {
        const wchar_t* dirInstall;
        const wchar_t* entry;
        const char* refusal;
    };
    // An entry must stay inside its package folder, and that folder inside the target. The
    // installer's folders are matched in any case, by the short 8.3 form NORVIK~1.ROL too, and on
    // the joined path, so a package folder named Backup is refused even for a harmless x.zip. The
    // message repeats the folder as the entry or package spelled it.
    const RefusedCase cases[] = {
        {L"", L"../x.txt", "The entry ../x.txt would be written outside the folder C:\\Norvik\\"},
        {L"Data", L"../../x.txt", "The entry ../../x.txt would be written outside the folder C:\\Norvik\\Data"},
        {L"..\\Outside", L"a.txt",
         "The entry a.txt would be written outside the folder C:\\Norvik (its package folder is ..\\Outside)"},
        {L"", L"NorvikInstall.rollback/kept/0/0",
         "The entry NorvikInstall.rollback/kept/0/0 would be written into the installer's own folder "
         "C:\\Norvik\\NorvikInstall.rollback"},
        {L"", L"BACKUP/x.zip", "The entry BACKUP/x.zip would be written into the installer's own folder C:\\Norvik\\BACKUP"},
        {L"", L"backup", "The entry backup would be written into the installer's own folder C:\\Norvik\\backup"},
        {L"", L"NORVIK~1.ROL/journal.txt",
         "The entry NORVIK~1.ROL/journal.txt would be written into the installer's own folder C:\\Norvik\\NORVIK~1.ROL"},
        {L"Backup", L"x.zip", "The entry x.zip would be written into the installer's own folder C:\\Norvik\\Backup"},
        {L"\\norvikinstall.rollback\\", L"kept/0/0",
         "The entry kept/0/0 would be written into the installer's own folder C:\\Norvik\\norvikinstall.rollback"},
    };
    for (const RefusedCase& c : cases) {
        const TEntryTarget target = EntryTarget(L"C:\\Norvik", c.dirInstall, c.entry);
        EXPECT_EQ(target.path, std::nullopt) << c.refusal;
        // The whole sentence is compared, so a change of wording in EntryTarget has to be made in
        // this table as well.
        EXPECT_EQ(target.refusal, c.refusal);
    }
}
