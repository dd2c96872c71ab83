// The start of the installed program: the shell's program for the file, and
// a process started by its quoted path from a folder whose path has blanks.
#include "engine/ProgramStart.h"
#include "setupdat/ScratchFolder.h"
#include "support/BuiltPrograms.h"
#include "support/StartedPrograms.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {
bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A program in "...\First Folder\", and a decoy "...\First.exe" where the
// system looks first for an unquoted command line with that path.
class ProgramStartTest : public ::testing::Test {
protected:
    ProgramStartTest()
    {
        const std::wstring marking = BuiltProgram(L"start_marker_program.exe");
        CopyFileW(marking.c_str(), program.c_str(), FALSE);
        CopyFileW(marking.c_str(), decoy.c_str(), FALSE);
    }
    ~ProgramStartTest() override
    {
        DeleteWhenEnded(program);
        DeleteWhenEnded(decoy);
    }

    // As an unquoted command line without an application name would start it.
    void StartUnquoted(const std::wstring& path)
    {
        std::wstring commandLine = path;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process{};
        ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                   &process));
        WaitForSingleObject(process.hProcess, 10000);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }

    TScratchFolder scratch{"norvik-start-"};
    std::wstring program = scratch.SubFolder(L"First Folder") + L"Norvik.exe";
    std::wstring decoy = scratch.Folder() + L"First.exe";
};
}

TEST_F(ProgramStartTest, StartsTheProgramByItsQuotedPathAndNotTheDecoy)
{
    // The decoy is placed right: an unquoted command line does run it.
    StartUnquoted(program);
    ASSERT_TRUE(AwaitMarker(decoy)) << "the decoy did not run for the unquoted path";
    ASSERT_TRUE(DeleteFileW((decoy + L".ran").c_str()));

    EXPECT_TRUE(StartProgram(program));

    const std::optional<std::wstring> commandLine = AwaitMarker(program);
    ASSERT_TRUE(commandLine) << "the program did not run";
    EXPECT_EQ(*commandLine, L"\"" + program + L"\"");
    EXPECT_FALSE(Exists(decoy + L".ran"));
}

TEST_F(ProgramStartTest, NothingStartsForAnEmptyOrMissingProgram)
{
    EXPECT_FALSE(StartProgram(L""));
    EXPECT_FALSE(StartProgram(scratch.Folder() + L"Chybí\\Norvik.exe"));
}

TEST_F(ProgramStartTest, TheShellsProgramForAProgramFileIsTheFileItself)
{
    const std::wstring found = FindExecutableFor(program);
    EXPECT_EQ(CompareStringOrdinal(found.c_str(), -1, program.c_str(), -1, TRUE), CSTR_EQUAL)
        << testing::PrintToString(found);
    EXPECT_EQ(FindExecutableFor(scratch.Folder() + L"First Folder\\Chybí.exe"), L"");
}
