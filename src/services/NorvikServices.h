#pragma once
#include <cstdint>
#include <string>

// The product's Windows services as the service control manager sees them,
// and the tools that install, start and stop them with administrator rights.
// A machine name that is null or empty is the local machine.
class TNorvikServices {
public:
    TNorvikServices() = delete;

    // 1 stopped … 7 paused, as the manager reports them; 0 when the manager
    // or the service cannot be opened or queried.
    static std::uint32_t ServiceGetStatus(const wchar_t* machine, const std::wstring& service);
    static std::wstring ServiceGetStatusName(const wchar_t* machine, const std::wstring& service);
    static bool ServiceRunning(const wchar_t* machine, const std::wstring& service);
    static bool ServiceInstalled(const wchar_t* machine, const std::wstring& service);

    // The product's own service tool, from the installation in targetFolder.
    static void ServiceInstall(const std::wstring& targetFolder, const std::wstring& service);
    static void ServiceUninstall(const std::wstring& targetFolder, const std::wstring& service);
    // Through the system's sc.exe; whether the service obeyed shows only in its status.
    static void ServiceStart(const std::wstring& service);
    static void ServiceStop(const std::wstring& service);
};
