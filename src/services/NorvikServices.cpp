/*
 * Reads service states directly from the service control manager and makes changes by running
 * command-line tools as administrator. The name, running and installed queries all rest on
 * ServiceGetStatus, where 0 stands for no answer. The changing methods return nothing, so a caller
 * learns the outcome by querying the status afterwards.
 */
#include "services/NorvikServices.h"

#include "services/ImagePath.h"
#include "services/RunAsAdministrator.h"
#include "services/ServiceStatusName.h"
#include "ui/Application.h"
#include "ui/Form.h"

#include <windows.h>

namespace {
constexpr wchar_t kServiceTool[] = L"Zemmet\\NorvikZemmetService.exe";

// Closes a service manager or service handle on every return. These handles need
// CloseServiceHandle, not CloseHandle, and a failed open gives null.
class TServiceHandle {
public:
    explicit TServiceHandle(SC_HANDLE handle) : handle_(handle) {}
    ~TServiceHandle()
    {
        if (handle_) CloseServiceHandle(handle_);
    }
    TServiceHandle(const TServiceHandle&) = delete;
    TServiceHandle& operator=(const TServiceHandle&) = delete;
    SC_HANDLE Get() const { return handle_; }

private:
    SC_HANDLE handle_;
};

// sc.exe from the system folder, never one that a search of the current folder finds first.
std::wstring SystemTool(const wchar_t* name)
{
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    return PathInFolder(std::wstring(folder, length < MAX_PATH ? length : 0), name);
}

HWND Owner()
{
    // Without a main form the tool is started with no owner window.
    TForm* main = Application().MainForm();
    return main ? main->Handle() : nullptr;
}

void RunTool(const std::wstring& file, const std::wstring& parameters)
{
    RunAsAdministrator(Owner(), file, parameters);
}
}

std::uint32_t TNorvikServices::ServiceGetStatus(const wchar_t* machine, const std::wstring& service)
{
    // Only the right to connect is asked for here, and only the right to query below, so reading a
    // state does not demand full control of the service.
    const TServiceHandle manager(OpenSCManagerW(machine && *machine ? machine : nullptr, nullptr, SC_MANAGER_CONNECT));
    if (!manager.Get()) return 0;
    const TServiceHandle handle(OpenServiceW(manager.Get(), service.c_str(), SERVICE_QUERY_STATUS));
    if (!handle.Get()) return 0;
    SERVICE_STATUS status{};
    if (!QueryServiceStatus(handle.Get(), &status)) return 0;
    // The manager's states begin at 1 (SERVICE_STOPPED), which leaves 0 free to mean failure.
    return status.dwCurrentState;
}

std::wstring TNorvikServices::ServiceGetStatusName(const wchar_t* machine, const std::wstring& service)
{
    return ServiceStatusName(ServiceGetStatus(machine, service));
}

bool TNorvikServices::ServiceRunning(const wchar_t* machine, const std::wstring& service)
{
    return ServiceGetStatus(machine, service) == SERVICE_RUNNING;
}

bool TNorvikServices::ServiceInstalled(const wchar_t* machine, const std::wstring& service)
{
    // A stopped service counts as installed. False can also mean that the service could not be
    // opened or queried, for instance for lack of rights.
    return ServiceGetStatus(machine, service) != 0;
}

void TNorvikServices::ServiceInstall(const std::wstring& targetFolder, const std::wstring& service)
{
    RunTool(PathInFolder(targetFolder, kServiceTool), L"/install " + service);
    // The service must be registered before sc.exe can change its start type, so the tool gets a
    // second first.
    Sleep(1000);
    RunTool(SystemTool(L"sc.exe"), L" config " + service + L" start=delayed-auto");
}

void TNorvikServices::ServiceUninstall(const std::wstring& targetFolder, const std::wstring& service)
{
    RunTool(PathInFolder(targetFolder, kServiceTool), L"/uninstall " + service);
}

void TNorvikServices::ServiceStart(const std::wstring& service)
{
    RunTool(SystemTool(L"sc.exe"), L"start " + service);
    // A fixed pause, not a wait for the running state: a slow service may still be starting when
    // this returns.
    Sleep(3000);
}

void TNorvikServices::ServiceStop(const std::wstring& service)
{
    RunTool(SystemTool(L"sc.exe"), L"stop " + service);
    // Here too the service may still be stopping after the pause, so its program file can still be
    // in use.
    Sleep(1000);
}
