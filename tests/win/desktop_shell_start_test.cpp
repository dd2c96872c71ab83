// The start of the installed client: an elevated installer has the signed-in
// user's desktop shell start it, so that it runs with the shell's rights; one
// that is not elevated starts it itself. Under Wine every process counts as
// elevated, and Wine's desktop process (explorer.exe) serves the shell's window
// list, with its desktop, to every window station: a session without a shell,
// the other way to the installer's own start, cannot be made here.
#include "base/Elevation.h"
#include "engine/InstalledProgram.h"
#include "log/InstallLog.h"
#include "setupdat/ScratchFolder.h"
#include "support/BuiltPrograms.h"
#include "support/LimitedProcess.h"
#include "support/StartedPrograms.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>

namespace {
const std::wstring kRoad = L"Způsob spuštění : ";

bool SameText(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// What follows "Způsob spuštění : " in the log's lines, one per start.
std::vector<std::wstring> Roads(const std::vector<std::wstring>& lines)
{
    std::vector<std::wstring> roads;
    for (const std::wstring& line : lines)
        if (const size_t at = line.find(kRoad); at != std::wstring::npos) roads.push_back(line.substr(at + kRoad.size()));
    return roads;
}

std::vector<std::wstring> LinesOf(const std::wstring& path)
{
    std::ifstream file(path.c_str(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    std::vector<std::wstring> lines;
    for (size_t start = 0, end; (end = text.find(L'\n', start)) != std::wstring::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// A process object outlives its process for as long as anyone holds a handle
// of it; without one its id no longer opens, or opens a new program's process.
bool ReleasedOnceEnded(unsigned long processId, const std::wstring& program)
{
    for (const ULONGLONG end = GetTickCount64() + 10000; GetTickCount64() < end; Sleep(50)) {
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
        if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;
        wchar_t image[MAX_PATH];
        DWORD length = MAX_PATH;
        const bool reused = QueryFullProcessImageNameW(process, 0, image, &length) && !SameText(image, program);
        CloseHandle(process);
        if (reused) return true;
    }
    return false;
}

// The client, start_marker_program as Norvik.EXE, in a folder whose path has a blank.
class ClientStart : public testing::Test {
protected:
    ClientStart() { CopyFileW(BuiltProgram(L"start_marker_program.exe").c_str(), program.c_str(), FALSE); }
    ~ClientStart() override { DeleteWhenEnded(program); }

    TScratchFolder scratch{"norvik-client-start-"};
    std::wstring installed = scratch.SubFolder(L"Norvik Client");
    std::wstring program = installed + L"Norvik.EXE";
};
}

TEST_F(ClientStart, AnElevatedInstallerHasTheDesktopShellStartTheClientInItsFolderAndHoldsNoHandleOfIt)
{
    ASSERT_TRUE(IsElevated()) << "Wine counts every process as elevated";
    TInstallLog log;
    InstallLog = &log;
    StartInstalledProgram(installed);
    InstallLog = nullptr;

    const std::optional<std::wstring> commandLine = AwaitMarker(program);
    ASSERT_TRUE(commandLine) << "the client did not run";
    EXPECT_TRUE(SameText(*commandLine, L"\"" + program + L"\"")) << *commandLine;
    const std::optional<TStartedFrom> started = StartedFrom(program);
    ASSERT_TRUE(started);
    EXPECT_NE(started->parentId, GetCurrentProcessId());
    EXPECT_TRUE(SameText(started->parentProgram, L"explorer.exe")) << started->parentProgram;
    EXPECT_TRUE(SameText(started->workingFolder + L"\\", installed)) << started->workingFolder;
    EXPECT_EQ(Roads(log.Log()), std::vector<std::wstring>{L"přes plochu uživatele, s jeho právy"});
    EXPECT_TRUE(ReleasedOnceEnded(started->processId, program)) << "someone still holds a handle of the ended client";
}

TEST_F(ClientStart, AnInstallerWithoutElevationStartsTheClientItselfAndSaysWhy)
{
    const std::wstring report = scratch.Folder() + L"log.txt";
    // The folder's last backslash doubled, so that it does not escape the closing quote.
    const std::optional<TEndedProcess> installer =
        RunLimited(L"\"" + BuiltProgram(L"start_installed_program.exe") + L"\" \"" + installed + L"\\\" \"" + report + L"\"");
    ASSERT_TRUE(installer) << "the installer did not run to its end";
    EXPECT_EQ(installer->exitCode, 0u);

    const std::optional<std::wstring> commandLine = AwaitMarker(program);
    ASSERT_TRUE(commandLine) << "the client did not run";
    EXPECT_TRUE(SameText(*commandLine, L"\"" + program + L"\"")) << *commandLine;
    const std::optional<TStartedFrom> started = StartedFrom(program);
    ASSERT_TRUE(started);
    EXPECT_EQ(started->parentId, installer->processId);
    EXPECT_EQ(Roads(LinesOf(report)), std::vector<std::wstring>{L"přímo, instalace neběží se zvýšenými právy"});
}
