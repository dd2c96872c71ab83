/*
 * Checks the rules a backup follows when it picks files, names its archive and drops older
 * archives. The rules are called on names and lists written out here, so the tests need no folder
 * on disk. Two of them depend on each other: the archive name puts the time in sortable order, and
 * pruning by name therefore drops the oldest.
 */
#include "engine/BackupSelection.h"

#include <gtest/gtest.h>

namespace {
struct NameCase {
    const wchar_t* fileName;
    bool leftOut;
};

// The false rows are near misses that pin each rule. An underscore counts only at the end of an
// extension, so file_ stays while strange._ goes, and an update program needs both the full start
// of its name and .exe at its end.
const NameCase nameCases[] = {
    {L"Norvik.exe", false},
    {L"Norvik.INI", false},
    {L"README", false},
    {L"notes.txt", false},
    {L"data.zipx", false},
    {L"archive.zip.txt", false},
    {L"file_", false},
    {L"update.exe", false},
    {L"ktupdat.exe", false},
    {L"norvikupdat.exe", false},
    {L"ktupdate.dll", false},
    {L"norvikupdate.exe.txt", false},
    {L"Norvik.mdf", true},
    {L"Norvik_log.LDF", true},
    {L"Norvik2.Ndf", true},
    {L"old.Zip", true},
    {L".zip", true},
    {L"data.mdf ", true},
    {L"Norvik.ex_", true},
    {L"Norvik.dll_", true},
    {L"strange._", true},
    {L"KTUPDATE.EXE", true},
    {L"ktupdate_2024.exe", true},
    {L" ktupdate.exe", true},
    {L"NorvikUpdate.exe", true},
    {L"norvikupdate-x64.Exe", true},
};

TEST(BackupSelection, LeavesOutDatabasesArchivesMovedAsideFilesAndUpdatePrograms)
{
    for (const NameCase& c : nameCases)
        EXPECT_EQ(IsLeftOutOfBackup(c.fileName), c.leftOut) << testing::PrintToString(std::wstring(c.fileName));
}

const std::vector<TListedEntry> listing = {
    {L"Norvik.exe"},
    {L"Backup", true},
    {L"Backup\\Backup20240305140709.zip"},
    {L"Backup\\notes.txt"},
    {L"Norvik.mdf"},
    {L"cs", true},
    {L"cs\\Příručka.pdf"},
    {L"cs\\deep", true},
    {L"cs\\deep\\index.htm"},
    {L"cs\\deep\\old.zip"},
    {L"Norvik.INI"},
};

TEST(BackupSelection, OwnFilesOnlyTakesNothingBelowASubFolder)
{
    EXPECT_EQ(SelectBackupFiles(listing, true), (std::vector<std::wstring>{L"Norvik.exe", L"Norvik.INI"}));
}

TEST(BackupSelection, WithSubFoldersTakesFilesAtAnyDepthInListingOrder)
{
    // The zip below Backup is missing for its extension, not its folder: notes.txt beside it is
    // taken.
    EXPECT_EQ(SelectBackupFiles(listing, false),
              (std::vector<std::wstring>{L"Norvik.exe", L"Backup\\notes.txt", L"cs\\Příručka.pdf",
                                         L"cs\\deep\\index.htm", L"Norvik.INI"}));
}

TEST(BackupSelection, ArchiveNameIsTheStartTimeWithoutSeparators)
{
    // Month, day and the rest are padded to two digits, so names sort by time.
    EXPECT_EQ(BackupArchiveName({2024, 3, 5, 14, 7, 9}), L"Backup20240305140709.zip");
    EXPECT_EQ(BackupArchiveName({2025, 12, 31, 23, 59, 58}), L"Backup20251231235958.zip");
}

struct PruneCase {
    std::vector<std::wstring> found;
    std::vector<std::wstring> deleted;
};

TEST(BackupSelection, PruningKeepsTheLastTwoByNameIgnoringCase)
{
    // Deleted names are expected in ascending order, whatever order they were found in. In the
    // last row a case-sensitive sort would put BACKUP_b.zip first and delete it instead of
    // backup_a.ZIP.
    const PruneCase cases[] = {
        {{}, {}},
        {{L"Backup20240101000000.zip"}, {}},
        {{L"Backup20240102000000.zip", L"Backup20240101000000.zip"}, {}},
        {{L"Backup20240103000000.zip", L"Backup20240101000000.zip", L"Backup20240102000000.zip"},
         {L"Backup20240101000000.zip"}},
        {{L"Backup20240104000000.zip", L"Backup20240102000000.zip", L"Backup20240101000000.zip",
          L"Backup20240103000000.zip"},
         {L"Backup20240101000000.zip", L"Backup20240102000000.zip"}},
        {{L"BACKUP_b.zip", L"backup_a.ZIP", L"Backup_c.zip"}, {L"backup_a.ZIP"}},
    };
    for (const PruneCase& c : cases)
        EXPECT_EQ(BackupsToPrune(c.found), c.deleted) << testing::PrintToString(c.found);
}
}
