#include "engine/RollbackRecords.h"

#include <gtest/gtest.h>

namespace {
const std::vector<TRollbackRecord> kRun = {
    {TRollbackKind::Backup, L"C:\\Norvik\\Backup\\Backup20261214131415.zip"},
    {TRollbackKind::CreatedFolder, L"Data"},
    {TRollbackKind::Created, L"Data\\Účetní data.txt"},
    {TRollbackKind::Replacing, L"Norvik.exe", L"0\\0", 0x21},
    {TRollbackKind::Replacing, L"System\\Tisk.dll", L"0\\1", 0x20},
    {TRollbackKind::Aside, L"System\\Tisk.dll", L"", 0x20},
    {TRollbackKind::Replacing, L"Data\\Účetní data.txt", L"0\\2", 0x20},
};

std::string Text(const std::vector<TRollbackRecord>& records)
{
    std::string text;
    for (const TRollbackRecord& record : records) text += JournalLine(record);
    return text;
}
}

TEST(RollbackJournal, ReadsBackWhatWasWritten)
{
    EXPECT_EQ(ParseJournal(Text(kRun)), kRun);
    EXPECT_EQ(JournalBackup(kRun), L"C:\\Norvik\\Backup\\Backup20261214131415.zip");
    EXPECT_EQ(JournalBackup({kRun.begin() + 1, kRun.end()}), std::nullopt);
}

// A run killed while it wrote a record never began the change that record announces.
TEST(RollbackJournal, StopsAtTheFirstLineThatIsNotAWholeRecord)
{
    const std::string whole = Text(kRun);
    const std::vector<TRollbackRecord> firstThree(kRun.begin(), kRun.begin() + 3);
    const std::string firstThreeText = Text(firstThree);
    struct TCase {
        const char* what;
        std::string text;
        std::size_t records;
    };
    const TCase cases[] = {
        {"empty", "", 0},
        {"torn last line", whole.substr(0, whole.size() - 3), kRun.size() - 1},
        {"no line end", firstThreeText + "created\tx.txt", 3},
        {"unknown kind", firstThreeText + "renamed\tx.txt\n" + whole, 3},
        {"replacing without its kept file", firstThreeText + "replacing\tNorvik.exe\t20\n", 3},
        {"attributes not hex", firstThreeText + "aside\tNorvik.exe\tzz\n", 3},
        {"path leaving the folder", firstThreeText + "created\t..\\..\\Windows\\win.ini\n", 3},
        {"rooted path", firstThreeText + "created\tC:\\Windows\\win.ini\n", 3},
        {"kept file outside the kept folder", firstThreeText + "replacing\tNorvik.exe\t20\t..\\x\n", 3},
        {"not UTF-8", firstThreeText + "created\t\xC8.txt\n", 3},
        {"replacing without attributes", firstThreeText + "replacing\tx.txt\n", 3},
    };
    for (const TCase& c : cases) EXPECT_EQ(ParseJournal(c.text).size(), c.records) << c.what;
}

TEST(RollbackJournal, UndoesTheLastChangeFirst)
{
    const std::wstring kept = L"NorvikInstall.rollback\\kept\\";
    const std::vector<TUndoStep> expected = {
        {TUndoStep::PutBack, L"Data\\Účetní data.txt", kept + L"0\\2", 0x20},
        {TUndoStep::SetAttributes, L"Data\\Účetní data.txt", L"", 0x20},
        {TUndoStep::PutBack, L"System\\Tisk.dll", L"System\\Tisk.dll_", 0x20},
        {TUndoStep::PutBack, L"System\\Tisk.dll", kept + L"0\\1", 0x20},
        {TUndoStep::SetAttributes, L"System\\Tisk.dll", L"", 0x20},
        {TUndoStep::PutBack, L"Norvik.exe", kept + L"0\\0", 0x21},
        {TUndoStep::SetAttributes, L"Norvik.exe", L"", 0x21},
        {TUndoStep::RemoveFile, L"Data\\Účetní data.txt"},
        {TUndoStep::RemoveEmptyFolder, L"Data"},
    };
    EXPECT_EQ(UndoSteps(kRun, kept), expected);
}
