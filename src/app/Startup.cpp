#include "app/Startup.h"

#include "app/ElevatedInstall.h"
#include "app/SystemHooks.h"
#include "app/UnhandledError.h"
#include "app/WindowsVersion.h"
#include "base/BuildSettings.h"
#include "base/CommandLine.h"
#include "base/FolderPath.h"
#include "base/ProcessState.h"
#include "base/TextConvert.h"
#include "base/text/Messages.h"
#include "engine/FinishInstall.h"
#include "engine/InstallRun.h"
#include "log/InstallLog.h"
#include "services/ServiceSteps.h"
#include "setupdat/SetupDat.h"
#include "sql/SqlPages.h"
#include "sql/InstallMSSQL.h"
#include "sql/MSSQLInstallList.h"
#include "ui/Application.h"
#include "ui/MessageDlg.h"
#include "ui/Resource.h"
#include "ui/Style.h"
#include "wizard/FInstall.h"
#include "wizard/FInstallErrDlg.h"

#include <memory>

namespace {
constexpr wchar_t kWizardClass[] = L"TFInstall";
constexpr wchar_t kCatalogPath[] = L"/norvik/kt/NorvikInstall/DAT/dats.ini";

void LogCaughtError()
{
    LogAddError(ExceptionMessage(std::current_exception()));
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

// Without a description and without arguments, the catalogue of products to choose from.
bool FetchCatalogue()
{
    std::wstring catalogue;
    if (SetupDat->DownloadFile(std::wstring(BuildSettings::MakerServer) + kCatalogPath, catalogue, nullptr, false)) {
        DatsIniPath = catalogue;
        return true;
    }
    ShowError(Text(msgSetupDatNotFound));
    return false;
}

// A description may ask for a newer Windows: a warning, not a stop.
void WarnAboutOlderWindows()
{
    OSVERSIONINFOW os{sizeof(os)};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    GetVersionExW(&os);
#pragma GCC diagnostic pop
    if (NeedsNewerWindows(SetupDat->WinVerzeMajor, SetupDat->WinVerzeMinor, int(os.dwMajorVersion),
                          int(os.dwMinorVersion)))
        ShowError(Text(msgNeedsNewerWindows));
}

// The steps of the wizard that the engine and the SQL Server layer perform.
TWizardHooks WizardHooks(const std::function<void(TWizardHooks&)>& adjust)
{
    TWizardHooks hooks;
    hooks.ElevatedRequest = RegisterAndRunElevatedInstall;
    hooks.Finish = FinishInstall;
    hooks.RunInstall = [](TFInstall& form) { RunInstall(form, LocalServiceSteps()); };
    hooks.InterruptedRun = OfferInterruptedRunRecovery;
    hooks.DetectMSSQLLocal = DetectMSSQLLocal;
    hooks.DetectMSSQLNet = FillMSSQLNetList;
    hooks.CommitDatabase = CommitDatabase;
    hooks.GetMSSQLInstallINI = [](TFInstall& form) { GetMSSQLInstallINI(form, L"MSSQL.ini"); };
    hooks.InstallMSSQL = InstallChosenMSSQL;
    if (adjust) adjust(hooks);
    return hooks;
}

// The update run without a message loop: the run pumps messages itself, and the
// form is gone before the end of the run is logged.
int RunUpdateAndClose(std::unique_ptr<TFInstall>& wizard)
{
    wizard->ZpracujParametry();
    wizard->ActivatePage(tsZaloha);
    wizard->Show();
    UpdateWindow(wizard->Handle());
    const int exitCode = RunUpdate(*wizard, LocalServiceSteps());
    Application().SetMainForm(nullptr);
    wizard.reset();
    return exitCode;
}

// From the catalogue to the end of the wizard; an early return goes straight to
// the end of the run. The exit code is the update run's; the wizard's is 0.
int InitialiseAndRun(std::unique_ptr<TFInstall>& wizard, const std::function<void(TWizardHooks&)>& adjust)
{
    const std::vector<std::wstring> arguments = CommandLineArguments();
    if (!SetupDat->LoadedSetupDat && arguments.empty() && !FetchCatalogue()) return 0;
    if (SetupDat->LoadedSetupDat) WarnAboutOlderWindows();
    CloseWait();

    const std::wstring firstArgument = NormaliseFirstArgument(arguments.empty() ? L"" : arguments.front());
    if (!arguments.empty() && !IsValidFolderPath(firstArgument)) {
        // Shown as it stands: percent signs in the argument are the user's text, not format codes.
        ShowError(std::wstring(Text(msgInstallFolderInvalid)) + L"\r(\"" + firstArgument + L"\")");
        return 0;
    }

    wizard = std::make_unique<TFInstall>(WizardHooks(adjust));
    Application().SetMainForm(wizard.get());
    if (wizard->UpdateNVPR) return RunUpdateAndClose(wizard);
    Application().Run();
    return 0;
}

int RunWithDescription(std::unique_ptr<TFInstall>& wizard, const std::function<void(TWizardHooks&)>& adjust)
{
    int exitCode = 0;
    try {
        exitCode = InitialiseAndRun(wizard, adjust);
        LogAdd(L"Ukonceno OK");
    } catch (...) {
        LogCaughtError();
        if (wizard && wizard->UpdateNVPR) exitCode = kExitFailed;
    }
    try {
        SaveLog();
    } catch (...) {
        CloseWait();
        throw;
    }
    CloseWait();
    return exitCode;
}
}

int RunStartup(const TStartupHooks& testHooks)
{
    // First of all, so that every window of the run carries it: the error report made
    // next, the please-wait window and the box that refuses a second installer.
    LoadApplicationIcon();
    // Made before anything else and kept to the end, so that an error at any
    // point of the run can still be reported through it.
    const auto errorDialog = std::make_unique<TFInstallErrDlg>();
    Application().Initialize();
    // Without its style the installer still works, in the default look.
    ApplyStyleResource(L"NORVIKSETUPWHITE");

    // Released in reverse order: the wizard outlives the log on the interactive road, so what it
    // does while being destroyed is not logged.
    std::unique_ptr<TFInstall> wizard;
    std::unique_ptr<TSetupDat> setupDat;
    int exitCode = 0;
    auto log = std::make_unique<TInstallLog>();
    InstallLog = log.get();
    Application().SetExceptionHandler(
        [dialog = errorDialog.get()](const std::exception_ptr& error) { HandleUnhandledError(error, dialog); });
    try {
        if (HWND running = FindWindowW(kWizardClass, nullptr)) {
            ShowError(Text(msgAlreadyRunning));
            BringToFront(running);
        } else {
            ShowWait(Text(msgInitializing), L"", Text(msgInstallation));
            Application().SetShowMainFormOnTaskBar(true);
            setupDat = std::make_unique<TSetupDat>(SystemSetupDatHooks());
            if (setupDat->Hooks().makerPublicKey == NoMakerKey) LogAdd(Text(msgUnsignedDescriptionsTaken));
            // A load that failed half way keeps what it read before; the run goes on without any of it,
            // so that no package listed before a refused one is installed.
            if (!setupDat->LoadSetupDat()) setupDat = std::make_unique<TSetupDat>(SystemSetupDatHooks());
            SetupDat = setupDat.get();
            if (testHooks.descriptionLoaded) testHooks.descriptionLoaded();
            exitCode = RunWithDescription(wizard, testHooks.adjustWizardHooks);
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
    SetupDat = nullptr;
    setupDat.reset();
    return exitCode;
}
