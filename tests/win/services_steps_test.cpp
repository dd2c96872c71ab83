// The stop and start steps against the test prefix's own service manager,
// with a real service of ours registered under the product's service names.
#include "base/text/Messages.h"
#include "log/InstallLog.h"
#include "services/ImagePath.h"
#include "services/LocalServices.h"
#include "services/ServiceSteps.h"
#include "setupdat/ScratchFolder.h"
#include "support/RegisteredService.h"
#include "wizard/FInstall.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {
// The windows of their own (no parent) that the thread creates while it lives.
class TTopLevelWindowCount {
public:
    // The hook covers the current thread only, so windows of other threads are not counted. The
    // counter is static because the hook procedure gets no object; it restarts at 0 with each
    // instance, and two instances at once would share it.
    TTopLevelWindowCount() : hook_(SetWindowsHookExW(WH_CBT, Created, nullptr, GetCurrentThreadId())) { count = 0; }
    ~TTopLevelWindowCount() { UnhookWindowsHookEx(hook_); }
    TTopLevelWindowCount(const TTopLevelWindowCount&) = delete;
    TTopLevelWindowCount& operator=(const TTopLevelWindowCount&) = delete;

    static inline int count = 0;

private:
    // Called by Windows before a window is created. For HCBT_CREATEWND the last argument points to
    // the creation data, where a null parent marks a top-level window. The result of the next hook
    // is passed on, because a nonzero value here would prevent the creation.
    static LRESULT CALLBACK Created(int code, WPARAM window, LPARAM details)
    {
        if (code == HCBT_CREATEWND && !reinterpret_cast<CBT_CREATEWNDW*>(details)->lpcs->hwndParent) ++count;
        return CallNextHookEx(nullptr, code, window, details);
    }
    HHOOK hook_;
};

// Drives the steps directly, without an installation around them. Each test registers the services
// it needs with Register(), runs the steps on the form, then compares the service states, the
// form's flags and the log.
class LocalServiceSteps : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The language and the log pointer are process-wide, so they are set anew for each test.
        SetLanguageIndex(langCzech);
        InstallLog = &log;
        form.AdrInstall = scratch.Folder() + L"Norvik";
    }
    // The pointer aims at a member of this fixture and must not outlive it.
    void TearDown() override { InstallLog = nullptr; }

    // The service's program at its place in `folder`, registered with imagePath
    // made from that path.
    const TRegisteredService& Register(TLocalServiceIndex index, const std::wstring& folder, bool running,
                                       std::wstring (*imagePath)(const std::wstring&) = Plain)
    {
        // The index selects the product's service name and the place of its program, while the
        // image path written to the registration can be varied on its own through imagePath.
        const TLocalService& service = LocalServices()[index];
        const std::wstring program = PathInFolder(folder, service.ImageInTarget);
        registered.push_back(std::make_unique<TRegisteredService>(service.ServiceName, program, imagePath(program)));
        if (running) registered.back()->Start();
        // The vector holds pointers, so this reference stays valid when later registrations make
        // it grow.
        return *registered.back();
    }
    static std::wstring Plain(const std::wstring& path) { return path; }
    static std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }
    // Windows paths ignore case, so the upper-case form still names the same program.
    static std::wstring Upper(const std::wstring& path)
    {
        std::wstring upper = path;
        CharUpperBuffW(upper.data(), DWORD(upper.size()));
        return upper;
    }

    // The steps' own entries, in order.
    std::vector<std::wstring> Steps() const
    {
        // An entry counts when it holds both "procedura " and "LokalniService". Only the part
        // after the first is kept, 10 characters on, which drops whatever the log puts before it.
        // Other entries, errors among them, are left out.
        std::vector<std::wstring> steps;
        for (const std::wstring& line : log.Log()) {
            const std::size_t at = line.find(L"procedura ");
            if (at != std::wstring::npos && line.find(L"LokalniService") != std::wstring::npos)
                steps.push_back(line.substr(at + 10));
        }
        return steps;
    }

    // True when one single entry has both the error mark and the text; the two in separate entries
    // do not count.
    bool LoggedError(const std::wstring& text) const
    {
        for (const std::wstring& line : log.Log())
            if (line.find(L"!!!") != std::wstring::npos && line.find(text) != std::wstring::npos) return true;
        return false;
    }

    // The empty text is found in any string, so only the error mark decides.
    bool AnyError() const { return LoggedError(L""); }

    TScratchFolder scratch{"norvik-services-"};
    TInstallLog log;
    TFInstall form{{}, {}};
    // Deleted before the folder of their programs.
    std::vector<std::unique_ptr<TRegisteredService>> registered;
};

TEST_F(LocalServiceSteps, StopsTheLocalRunningServicesInOrderAndStartsThemAgain)
{
    // Three spellings that must all count as the target folder's own: an upper-case path, a folder
    // given with a trailing backslash, and a quoted path.
    const TRegisteredService& zemmet = Register(lsZemmet, form.AdrInstall, true, Upper);
    const TRegisteredService& qServer = Register(lsQServer, form.AdrInstall + L"\\", true);
    const TRegisteredService& kelso = Register(lsKelso, form.AdrInstall, true, Quoted);

    StopLocalServices(form);

    EXPECT_EQ(zemmet.State(), DWORD(SERVICE_STOPPED));
    EXPECT_EQ(qServer.State(), DWORD(SERVICE_STOPPED));
    EXPECT_EQ(kelso.State(), DWORD(SERVICE_STOPPED));
    EXPECT_TRUE(form.Zemmet_SluzbaBezela && form.qServer_SluzbaBezela && form.Kelso_SluzbaBezela);
    // Set because the registered Zemmet runs from the target folder; a Zemmet of another folder
    // leaves it false.
    EXPECT_TRUE(form.Zemmet_LokalniReg);

    StartLocalServices(form);

    EXPECT_EQ(zemmet.State(), DWORD(SERVICE_RUNNING));
    EXPECT_EQ(qServer.State(), DWORD(SERVICE_RUNNING));
    EXPECT_EQ(kelso.State(), DWORD(SERVICE_RUNNING));
    // Starting follows the same order as stopping; it is not reversed.
    EXPECT_EQ(Steps(), (std::vector<std::wstring>{
                           L"ZemmetCheckniAZastavLokalniService", L"qServerCheckniAZastavLokalniService",
                           L"KelsoCheckniAZastavLokalniService", L"ZemmetCheckniASpustLokalniService",
                           L"qServerCheckniASpustLokalniService", L"KelsoCheckniASpustLokalniService"}));
    EXPECT_FALSE(AnyError());
    // Zero after the steps, as it also must be where a step fails.
    EXPECT_EQ(log.Uroven(), 0);
}

TEST_F(LocalServiceSteps, ShowNoWaitWindowWhereNoServiceOfTheFolderIsRegistered)
{
    // Registered and running, but from a folder beside the target, so the steps have nothing to
    // stop and nothing to wait for.
    const TRegisteredService& otherZemmet = Register(lsZemmet, scratch.Folder() + L"Other", true);
    TTopLevelWindowCount windows;

    StopLocalServices(form);
    StartLocalServices(form);

    EXPECT_EQ(TTopLevelWindowCount::count, 0);
    EXPECT_EQ(otherZemmet.State(), DWORD(SERVICE_RUNNING));
    // The three stop steps are logged even when they find nothing to do. No start step is, since
    // no service was stopped.
    EXPECT_EQ(Steps().size(), 3u);
}

TEST_F(LocalServiceSteps, LeavesServicesOfOtherFoldersAndStoppedOnesAlone)
{
    const TRegisteredService& otherZemmet = Register(lsZemmet, scratch.Folder() + L"Other", true);
    const TRegisteredService& stoppedQServer = Register(lsQServer, form.AdrInstall, false);
    const TRegisteredService& kelso = Register(lsKelso, form.AdrInstall, true);
    // Set on purpose, so that the later check proves that the stop step clears an old value and
    // does not merely leave the default.
    form.Zemmet_LokalniReg = true;

    StopLocalServices(form);

    EXPECT_EQ(otherZemmet.State(), DWORD(SERVICE_RUNNING));
    // This one belongs to the folder but was not running. Its flag stays false, and so the start
    // leaves it stopped instead of starting a service that was off before.
    EXPECT_EQ(stoppedQServer.State(), DWORD(SERVICE_STOPPED));
    EXPECT_EQ(kelso.State(), DWORD(SERVICE_STOPPED));
    EXPECT_FALSE(form.Zemmet_LokalniReg) << "the registered Zemmet runs from another folder";
    EXPECT_FALSE(form.Zemmet_SluzbaBezela || form.qServer_SluzbaBezela);
    EXPECT_TRUE(form.Kelso_SluzbaBezela);

    StartLocalServices(form);

    EXPECT_EQ(otherZemmet.State(), DWORD(SERVICE_RUNNING));
    EXPECT_EQ(stoppedQServer.State(), DWORD(SERVICE_STOPPED));
    EXPECT_EQ(kelso.State(), DWORD(SERVICE_RUNNING));
    // Three stops but one start: only Kelso was stopped by the steps.
    EXPECT_EQ(Steps(), (std::vector<std::wstring>{
                           L"ZemmetCheckniAZastavLokalniService", L"qServerCheckniAZastavLokalniService",
                           L"KelsoCheckniAZastavLokalniService", L"KelsoCheckniASpustLokalniService"}));
    EXPECT_FALSE(AnyError());
}

// A path with arguments, a registration without its "ImagePath" and none at all.
TEST_F(LocalServiceSteps, ServicesThatAreNotPlainlyTheFoldersOwnAreNotStopped)
{
    // The path is the folder's own, but the argument after it makes the entry more than a plain
    // program path, which is enough to leave the service running.
    const TRegisteredService& withArguments = Register(lsZemmet, form.AdrInstall, true,
                                                       [](const std::wstring& path) { return Quoted(path) + L" -run"; });
    const TRegisteredService& withoutImagePath = Register(lsQServer, form.AdrInstall, true);
    // Removed after the service has started, so the process runs on while its registration no
    // longer says where the program lies.
    ASSERT_EQ(RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, LocalServices()[lsQServer].RegistryKey, L"ImagePath"),
              ERROR_SUCCESS);

    StopLocalServices(form);

    EXPECT_EQ(withArguments.State(), DWORD(SERVICE_RUNNING));
    EXPECT_EQ(withoutImagePath.State(), DWORD(SERVICE_RUNNING));
    EXPECT_FALSE(form.Zemmet_SluzbaBezela || form.qServer_SluzbaBezela || form.Kelso_SluzbaBezela);
    // The unreadable value is logged as an error naming it, and the service is left running.
    EXPECT_TRUE(LoggedError(std::wstring(Text(msgServiceStopError)) + L"ImagePath"));
    // Kelso is not registered at all here, yet its stop step is logged like the other two.
    EXPECT_EQ(Steps().size(), 3u);
    EXPECT_EQ(log.Uroven(), 0);
}

TEST_F(LocalServiceSteps, GivesUpOnAServiceThatIgnoresTheStopAfterAboutHalfAMinute)
{
    const TRegisteredService& hung = Register(lsZemmet, form.AdrInstall, true);
    // Set once the service runs: it stays in the running state when asked to stop, so the step can
    // end only by its own time limit.
    hung.IgnoreStop(true);

    const auto started = std::chrono::steady_clock::now();
    // One step is called alone, so that the time measured is a single wait.
    ZemmetCheckniAZastavLokalniService(form);
    const auto waited = std::chrono::steady_clock::now() - started;

    // The lower limit proves that the step really waited, the upper one that it does not hang; the
    // gap leaves room for a slow machine.
    EXPECT_GE(waited, std::chrono::seconds(29));
    EXPECT_LT(waited, std::chrono::seconds(45));
    EXPECT_EQ(hung.State(), DWORD(SERVICE_RUNNING));
    // The flag records the request and not its success, so it is true although the service never
    // stopped.
    EXPECT_TRUE(form.Zemmet_SluzbaBezela) << "the stop was asked for";
    // The entry names the service and the state in which it was left.
    EXPECT_TRUE(LoggedError(std::wstring(Text(msgServiceStopError)) + L"NorvikZemmet (Running)"));
    EXPECT_EQ(log.Uroven(), 0);
}
}
