// TNorvikServices against the test prefix's service manager: the status of a
// real service, and which programs the install and the stop start: the
// product's tool from the target folder, sc.exe from the system folder and
// never one planted in the current folder.
#include "services/NorvikServices.h"
#include "setupdat/ScratchFolder.h"
#include "support/BuiltPrograms.h"
#include "support/RegisteredService.h"
#include "support/StartedPrograms.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>

namespace {
// Follows one service from registered to running and compares it with a name that is not
// registered. Both a null and an empty machine name stand for the local computer.
TEST(NorvikServices, StatusOfARegisteredServiceAndOfNone)
{
    TScratchFolder scratch{"norvik-status-"};
    const std::wstring program = scratch.Folder() + L"Zemmet\\NorvikZemmetService.exe";
    const TRegisteredService service(L"NorvikZemmet", program, program);

    EXPECT_EQ(TNorvikServices::ServiceGetStatus(nullptr, L"NorvikZemmet"), DWORD(SERVICE_STOPPED));
    EXPECT_EQ(TNorvikServices::ServiceGetStatusName(L"", L"NorvikZemmet"), L"Stopped");
    // Installed and running are separate answers: a stopped service is installed but not running.
    EXPECT_TRUE(TNorvikServices::ServiceInstalled(nullptr, L"NorvikZemmet"));
    EXPECT_FALSE(TNorvikServices::ServiceRunning(nullptr, L"NorvikZemmet"));

    service.Start();
    EXPECT_EQ(TNorvikServices::ServiceGetStatusName(nullptr, L"NorvikZemmet"), L"Running");
    EXPECT_TRUE(TNorvikServices::ServiceRunning(nullptr, L"NorvikZemmet"));

    // 0 is none of the service states, so it can mean that there is no such service; its status
    // name is empty.
    EXPECT_EQ(TNorvikServices::ServiceGetStatus(nullptr, L"NorvikNoSuchService"), 0u);
    EXPECT_EQ(TNorvikServices::ServiceGetStatusName(nullptr, L"NorvikNoSuchService"), L"");
    EXPECT_FALSE(TNorvikServices::ServiceInstalled(nullptr, L"NorvikNoSuchService"));
}

// Changes the current folder of the whole process for one scope and puts the previous one back at
// the end, also when an assertion leaves the test early.
class TCurrentFolder {
public:
    explicit TCurrentFolder(const std::wstring& folder) : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~TCurrentFolder() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

TEST(NorvikServices, ToolsComeFromTheTargetFolderAndTheSystemFolder)
{
    TScratchFolder scratch{"norvik-tools-"};
    const std::wstring target = scratch.Folder() + L"Norvik";
    const std::wstring tool = target + L"\\Zemmet\\NorvikZemmetService.exe";
    const std::wstring planted = scratch.SubFolder(L"current") + L"sc.exe";
    std::filesystem::create_directories(target + L"\\Zemmet");
    // A copy of this program leaves a file beside itself, its own name plus ".ran", holding the
    // command line. That shows which copy ran and with what arguments.
    const std::wstring marker = BuiltProgram(L"start_marker_program.exe");
    ASSERT_TRUE(CopyFileW(marker.c_str(), tool.c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(marker.c_str(), planted.c_str(), FALSE));
    // Declared after scratch and so undone before it: Windows does not delete a folder that is a
    // process's current one.
    const TCurrentFolder current(scratch.Folder() + L"current");

    TNorvikServices::ServiceInstall(target, L"NorvikZemmet");
    const std::optional<std::wstring> install = AwaitMarker(tool);
    ASSERT_TRUE(install) << "the service tool of the target folder did not run";
    EXPECT_NE(install->find(L"/install NorvikZemmet"), std::wstring::npos) << *install;
    // Without this the second wait could find the marker of the install and pass at once.
    ASSERT_TRUE(DeleteFileW((tool + L".ran").c_str()));

    // The target has a trailing backslash this time and must lead to the same tool.
    TNorvikServices::ServiceUninstall(target + L"\\", L"NorvikZemmet");
    const std::optional<std::wstring> uninstall = AwaitMarker(tool);
    ASSERT_TRUE(uninstall);
    EXPECT_NE(uninstall->find(L"/uninstall NorvikZemmet"), std::wstring::npos) << *uninstall;

    // No such service exists, so the real sc.exe changes nothing. Only the planted copy would
    // leave a marker, and the test waits for a while to see that none appears.
    TNorvikServices::ServiceStop(L"NorvikNoSuchService");
    EXPECT_FALSE(AwaitMarker(planted, 1000)) << "the sc.exe of the current folder ran";
    EXPECT_TRUE(DeleteWhenEnded(tool));
}
}
