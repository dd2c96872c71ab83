#include "app/Startup.h"

#include "app/CommandLine.h"
#include "app/FolderPath.h"
#include "app/TextConvert.h"
#include "app/UnhandledError.h"
#include "app/text/Messages.h"
#include "log/InstallLog.h"
#include "ui/Application.h"
#include "ui/MessageDlg.h"
#include "ui/Resource.h"
#include "ui/Style.h"
#include "wizard/FInstall.h"

#include <memory>

namespace {
constexpr wchar_t kWizardClass[] = L"TFInstall";

void LogCaughtError()
{
    try {
        throw;
    } catch (const std::exception& e) {
        LogAddError(ExceptionMessage(e));
    } catch (...) {
        LogAddError(L"Unknown error");
    }
}

void SaveLog()
{
    if (InstallLog) InstallLog->Save();
}

void BringToFront(HWND window)
{
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
}

void LoadApplicationIcon()
{
    Application().SetIcon(LoadIconFromRawResource(L"IcoNv", GetSystemMetrics(SM_CXICON)));
}

// From the description to the end of the wizard.
void InitialiseAndRun(std::unique_ptr<TFInstall>& wizard)
{
    Application().SetShowMainFormOnTaskBar(true);
    LoadApplicationIcon();
    CloseWait();

    const std::vector<std::wstring> arguments = CommandLineArguments();
    const std::wstring firstArgument = NormaliseFirstArgument(arguments.empty() ? L"" : arguments.front());
    if (!arguments.empty() && !IsValidFolderPath(firstArgument)) {
        // Shown as it stands: percent signs in the argument are the user's text, not format codes.
        ShowError(std::wstring(Text(msgInstallFolderInvalid)) + L"\r(\"" + firstArgument + L"\")");
        return;
    }

    wizard = std::make_unique<TFInstall>();
    Application().SetMainForm(wizard.get());
    if (!wizard->UpdateNVPR) Application().Run();
}
}

int RunStartup()
{
    Application().Initialize();
    // Without its style the installer still works, in the default look.
    ApplyStyleResource(L"NORVIKSETUPWHITE");

    // The wizard outlives the log on the interactive road, so what it does while being destroyed is not logged.
    std::unique_ptr<TFInstall> wizard;
    auto log = std::make_unique<TInstallLog>();
    InstallLog = log.get();
    Application().SetExceptionHandler(HandleUnhandledError);
    try {
        if (HWND running = FindWindowW(kWizardClass, nullptr)) {
            ShowError(Text(msgAlreadyRunning));
            BringToFront(running);
        } else {
            ShowWait(Text(msgInitializing), L"", Text(msgInstallation));
            try {
                InitialiseAndRun(wizard);
                LogAdd(L"Ukonceno OK");
            } catch (...) {
                LogCaughtError();
            }
            try {
                SaveLog();
            } catch (...) {
                CloseWait();
                throw;
            }
            CloseWait();
        }
    } catch (...) {
        LogCaughtError();
    }

    try {
        SaveLog();
    } catch (...) {
        // Nowhere left to report that the log itself cannot be written.
    }
    InstallLog = nullptr;
    log.reset();
    CloseWait();
    wizard.reset();
    return 0;
}
