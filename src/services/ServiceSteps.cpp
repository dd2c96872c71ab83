#include "services/ServiceSteps.h"

#include "base/SamePath.h"
#include "base/TextConvert.h"
#include "base/Win32Error.h"
#include "base/text/Messages.h"
#include "log/InstallLog.h"
#include "services/ImagePath.h"
#include "services/LocalServices.h"
#include "services/NorvikServices.h"
#include "ui/Application.h"
#include "ui/MessageDlg.h"
#include "wizard/FInstall.h"

#include <windows.h>

#include <optional>

namespace {
// One stop request and then one-second waits: about half a minute in all.
constexpr int kStopPasses = 30;
constexpr DWORD kStopWaitMs = 1000;

bool& StoppedFlag(TFInstall& form, TLocalServiceIndex index)
{
    switch (index) {
    case lsZemmet: return form.Zemmet_SluzbaBezela;
    case lsQServer: return form.qServer_SluzbaBezela;
    case lsKelso: break;
    }
    return form.Kelso_SluzbaBezela;
}

class TRegistryKey {
public:
    explicit TRegistryKey(HKEY key) : key_(key) {}
    ~TRegistryKey() { RegCloseKey(key_); }
    TRegistryKey(const TRegistryKey&) = delete;
    TRegistryKey& operator=(const TRegistryKey&) = delete;
    HKEY Get() const { return key_; }

private:
    HKEY key_;
};

// The service's "ImagePath"; nothing when its key does not exist, and an
// exception when the key has no such text.
std::optional<std::wstring> RegisteredImagePath(const TLocalService& service)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, service.RegistryKey, 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return std::nullopt;
    const TRegistryKey key(opened);
    const std::wstring what = std::wstring(L"ImagePath (") + service.RegistryKey + L")";
    DWORD type = 0;
    DWORD size = 0;
    LSTATUS result = RegQueryValueExW(key.Get(), L"ImagePath", nullptr, &type, nullptr, &size);
    if (result != ERROR_SUCCESS) throw Win32Error(what, DWORD(result));
    if (type != REG_SZ && type != REG_EXPAND_SZ) throw Win32Error(what, ERROR_INVALID_DATA);
    std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
    size = DWORD(value.size() * sizeof(wchar_t));
    result = RegQueryValueExW(key.Get(), L"ImagePath", nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size);
    if (result != ERROR_SUCCESS) throw Win32Error(what, DWORD(result));
    value.resize(size / sizeof(wchar_t));
    while (!value.empty() && value.back() == L'\0') value.pop_back();
    return value;
}

// Nothing when the service is not registered; otherwise whether it runs from the target folder.
std::optional<bool> RegisteredInTarget(const TFInstall& form, const TLocalService& service)
{
    const std::optional<std::wstring> imagePath = RegisteredImagePath(service);
    if (!imagePath) return std::nullopt;
    return SamePath(ImagePathProgram(*imagePath), PathInFolder(form.AdrInstall, service.ImageInTarget));
}

bool Active(const TLocalService& service)
{
    return TNorvikServices::ServiceGetStatus(nullptr, service.ServiceName) >= SERVICE_START_PENDING;
}

// The stop is asked for once; a flag left from an earlier run does not stand in for it.
void StopAndWait(const TLocalService& service, bool& stoppedFlag)
{
    bool requested = false;
    for (int pass = 0; pass < kStopPasses && Active(service); ++pass) {
        if (requested) {
            Sleep(kStopWaitMs);
        } else {
            Application().ProcessMessages();
            TNorvikServices::ServiceStop(service.ServiceName);
            requested = true;
            stoppedFlag = true;
        }
    }
    if (requested && Active(service))
        throw Win32Error(std::wstring(service.ServiceName) + L" (" +
                             TNorvikServices::ServiceGetStatusName(nullptr, service.ServiceName) + L")",
                         ERROR_SERVICE_REQUEST_TIMEOUT);
}

// The wait window shows only while a service of the folder is being stopped:
// for a service that is not there, the registry's answer comes at once, and
// the window would only flash, three times in every update.
void StopStep(TFInstall& form, TLocalServiceIndex index)
{
    const TLocalService& service = LocalServices()[index];
    LogProcedure log(service.StopProcedure);
    try {
        const std::optional<bool> inTarget = RegisteredInTarget(form, service);
        bool local = inTarget.value_or(false);
        // Zemmet's finding outlives the step; an unregistered Zemmet keeps the earlier one.
        if (index == lsZemmet) {
            if (inTarget) form.Zemmet_LokalniReg = *inTarget;
            local = form.Zemmet_LokalniReg;
        }
        if (local) {
            ShowWait(Text(msgStoppingService), L"", Text(msgInstallation));
            StopAndWait(service, StoppedFlag(form, index));
        }
    } catch (...) {
        LogAddError(std::wstring(Text(msgServiceStopError)) + ExceptionMessage(std::current_exception()));
    }
    CloseWait();
}

void StartStep(TFInstall& form, TLocalServiceIndex index)
{
    if (!StoppedFlag(form, index)) return;
    const TLocalService& service = LocalServices()[index];
    LogProcedure log(service.StartProcedure);
    ShowWait(Text(msgStartingService), L"", Text(msgInstallation));
    try {
        if (TNorvikServices::ServiceGetStatus(nullptr, service.ServiceName) != SERVICE_RUNNING) {
            Application().ProcessMessages();
            TNorvikServices::ServiceStart(service.ServiceName);
        }
    } catch (...) {
        LogAddError(std::wstring(Text(msgServiceStartError)) + ExceptionMessage(std::current_exception()));
    }
    CloseWait();
}
}

void ZemmetCheckniAZastavLokalniService(TFInstall& form) { StopStep(form, lsZemmet); }
void qServerCheckniAZastavLokalniService(TFInstall& form) { StopStep(form, lsQServer); }
void KelsoCheckniAZastavLokalniService(TFInstall& form) { StopStep(form, lsKelso); }
void ZemmetCheckniASpustLokalniService(TFInstall& form) { StartStep(form, lsZemmet); }
void qServerCheckniASpustLokalniService(TFInstall& form) { StartStep(form, lsQServer); }
void KelsoCheckniASpustLokalniService(TFInstall& form) { StartStep(form, lsKelso); }

void StopLocalServices(TFInstall& form)
{
    ZemmetCheckniAZastavLokalniService(form);
    qServerCheckniAZastavLokalniService(form);
    KelsoCheckniAZastavLokalniService(form);
}

void StartLocalServices(TFInstall& form)
{
    ZemmetCheckniASpustLokalniService(form);
    qServerCheckniASpustLokalniService(form);
    KelsoCheckniASpustLokalniService(form);
}

TServiceSteps LocalServiceSteps()
{
    return {StopLocalServices, StartLocalServices};
}
