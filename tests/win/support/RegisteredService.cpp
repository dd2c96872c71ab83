/*
 * Registers a copy of the test service program as a service and takes it away again. The
 * constructor copies the program, clears out a service of the same name and creates a new one,
 * which runs only once Start is called. A marker file beside the program tells it to ignore stop
 * requests. The destructor goes through StopAndDelete, as the constructor does for a leftover, and
 * then closes its handles.
 */
#include "support/RegisteredService.h"

#include "base/Win32Error.h"
#include "support/BuiltPrograms.h"

#include <filesystem>

namespace {
// Gives 0 when the query fails, which is no valid service state (SERVICE_STOPPED is 1), and then
// leaves processId as it was.
DWORD StateOf(SC_HANDLE service, DWORD* processId = nullptr)
{
    SERVICE_STATUS_PROCESS status{};
    DWORD needed = 0;
    if (!QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&status), sizeof(status),
                              &needed))
        return 0;
    if (processId) *processId = status.dwProcessId;
    return status.dwCurrentState;
}

// Stopped and its process gone, so that its program file can be deleted.
void StopAndDelete(SC_HANDLE service)
{
    DWORD processId = 0;
    if (StateOf(service, &processId) != SERVICE_STOPPED) {
        // Opened before the stop request: once the process has ended, its id may no longer open or
        // may belong to another process.
        HANDLE process = processId ? OpenProcess(SYNCHRONIZE, FALSE, processId) : nullptr;
        SERVICE_STATUS status{};
        ControlService(service, SERVICE_CONTROL_STOP, &status);
        if (process) {
            // A service can report itself stopped while its process is still running, so the wait
            // is on the process, for ten seconds at most.
            WaitForSingleObject(process, 10000);
            CloseHandle(process);
        }
    }
    // This only marks the service for deletion; it disappears once it has stopped and the last
    // handle to it is closed, which is why the callers close theirs next.
    DeleteService(service);
}
}

TRegisteredService::TRegisteredService(const std::wstring& name, const std::wstring& programPath,
                                       const std::wstring& imagePath)
    : ignoreStopMarker_(programPath + L".ignore-stop"),
      manager_(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS)),
      service_(nullptr)
{
    if (!manager_) ThrowLastError(L"OpenSCManager");
    std::filesystem::create_directories(std::filesystem::path(programPath).parent_path());
    if (!CopyFileW(BuiltProgram(L"service_program.exe").c_str(), programPath.c_str(), FALSE))
        ThrowLastError(L"CopyFile " + programPath);
    if (SC_HANDLE leftover = OpenServiceW(manager_, name.c_str(), SERVICE_ALL_ACCESS)) {
        StopAndDelete(leftover);
        CloseServiceHandle(leftover);
    }
    service_ = CreateServiceW(manager_, name.c_str(), name.c_str(), SERVICE_ALL_ACCESS, SERVICE_WIN32_OWN_PROCESS,
                              SERVICE_DEMAND_START, SERVICE_ERROR_IGNORE, imagePath.c_str(), nullptr, nullptr,
                              nullptr, nullptr, nullptr);
    if (!service_) {
        // Read first, because closing the handle could replace the last error.
        const DWORD error = GetLastError();
        CloseServiceHandle(manager_);
        throw Win32Error(L"CreateService " + name, error);
    }
}

TRegisteredService::~TRegisteredService()
{
    // The marker must go first, or the program would ignore the stop request that follows.
    IgnoreStop(false);
    StopAndDelete(service_);
    CloseServiceHandle(service_);
    CloseServiceHandle(manager_);
}

void TRegisteredService::Start() const
{
    if (!StartServiceW(service_, 0, nullptr)) ThrowLastError(L"StartService");
    // Polls for about five seconds (100 × 50 ms) and returns even if the service is not running by
    // then; a test that depends on it can ask State().
    for (int i = 0; i < 100 && State() != SERVICE_RUNNING; ++i) Sleep(50);
}

DWORD TRegisteredService::State() const
{
    return StateOf(service_);
}

void TRegisteredService::IgnoreStop(bool ignore) const
{
    if (ignore) {
        HANDLE marker = CreateFileW(ignoreStopMarker_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (marker == INVALID_HANDLE_VALUE) ThrowLastError(L"CreateFile " + ignoreStopMarker_);
        CloseHandle(marker);
    } else {
        DeleteFileW(ignoreStopMarker_.c_str());
    }
}
