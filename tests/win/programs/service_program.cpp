// A Windows service for the service tests, registered by them under the
// product's service names. While "<its own path>.ignore-stop" exists it
// ignores stop requests, as a hung service does.
#include <windows.h>

#include <string>

namespace {
SERVICE_STATUS_HANDLE statusHandle;
HANDLE stopEvent;
std::wstring ignoreStopMarker;

void Report(DWORD state)
{
    SERVICE_STATUS status{};
    status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    status.dwCurrentState = state;
    status.dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP : 0;
    SetServiceStatus(statusHandle, &status);
}

DWORD WINAPI Control(DWORD control, DWORD, void*, void*)
{
    if (control == SERVICE_CONTROL_STOP &&
        GetFileAttributesW(ignoreStopMarker.c_str()) == INVALID_FILE_ATTRIBUTES) {
        Report(SERVICE_STOP_PENDING);
        SetEvent(stopEvent);
    }
    return NO_ERROR;
}

void WINAPI ServiceMain(DWORD argc, wchar_t** argv)
{
    statusHandle = RegisterServiceCtrlHandlerExW(argc ? argv[0] : L"", Control, nullptr);
    if (!statusHandle) return;
    Report(SERVICE_RUNNING);
    WaitForSingleObject(stopEvent, INFINITE);
    Report(SERVICE_STOPPED);
}
}

int main()
{
    wchar_t self[MAX_PATH];
    ignoreStopMarker = std::wstring(self, GetModuleFileNameW(nullptr, self, MAX_PATH)) + L".ignore-stop";
    stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    wchar_t name[] = L"";
    SERVICE_TABLE_ENTRYW table[] = {{name, ServiceMain}, {nullptr, nullptr}};
    return StartServiceCtrlDispatcherW(table) ? 0 : 1;
}
