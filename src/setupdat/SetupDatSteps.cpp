// The description's steps on the Windows side: the portable core says what
// happened, and here it is told to the user and the log as the installer does.
#include "setupdat/SetupDat.h"

#include "base/ProcessState.h"
#include "base/text/Messages.h"
#include "log/InstallLog.h"
#include "setupdat/Download.h"
#include "setupdat/FileSources.h"
#include "setupdat/LocalFile.h"
#include "setupdat/UrlRules.h"
#include "ui/Application.h"
#include "ui/MessageDlg.h"

namespace {
void LogResumption(const std::wstring& address, const TResumption& resumption)
{
    const std::wstring reason = L" (" + resumption.Cause + L")";
    if (resumption.From > 0) {
        LogAdd(Text(msgDownloadResumed) + std::to_wstring(resumption.From) + L": " + address + reason);
    } else {
        LogAdd(Text(msgDownloadStartedOver) + address + reason);
    }
}

void LogProxyChoice(const std::wstring& address, const TProxyChoice& proxy)
{
    if (proxy.Kind == TProxyChoice::Through) LogAdd(Text(msgDownloadThroughProxy) + proxy.Proxy + L": " + address);
    if (proxy.Kind == TProxyChoice::Direct) LogAdd(Text(msgDownloadDirect) + address);
}

TDownloadCallbacks WindowCallbacks(const std::wstring& address, TProgressTarget* bar)
{
    TDownloadCallbacks caller;
    // With a bar the window handles its messages from the first moment, the
    // HEAD request included, so that a stop ends the download whenever it comes.
    if (bar) {
        caller.Progress = [bar](int percent) {
            bar->SetPosition(percent);
            Application().ProcessMessages();
        };
        caller.Waiting = [] { Application().ProcessMessages(); };
    }
    caller.ShouldStop = [] { return StopRequested; };
    caller.Resuming = [address](const TResumption& resumption) { LogResumption(address, resumption); };
    return caller;
}

void ReportDownloadFailure(const std::wstring& address, const std::wstring& cause, bool HlasitChybu)
{
    LogAddError(Text(msgDownloadError) + cause);
    if (!HlasitChybu) return;
    ShowError(txtDownloadErrorPrefix + address + txtDownloadErrorSeparator + cause);
    StopRequested = true;
    RunFailed = true;
}
}

bool TSetupDat::LoadSetupDat(const std::wstring& FileDat)
{
    const TOutcome outcome = ReadSetupDat(FileDat);
    if (!outcome && !outcome.Cause.empty()) {
        ShowError(txtSetupDatReadError);
        LogAddError(outcome.Cause);
    }
    return bool(outcome);
}

bool TSetupDat::DownloadFile(const std::wstring& URLFileName, std::wstring& SaveFileName,
                             TProgressTarget* ProgressDown, bool HlasitChybu) const
{
    StopRequested = false;
    if (ProgressDown) ProgressDown->SetPosition(0);
    const std::wstring address = NormaliseAddress(URLFileName);
    // Only a web address is downloaded; anything else fails in FetchFile without a word.
    const TProxyChoice proxy = IsValidUrl(address) ? Hooks().proxyFor(address) : TProxyChoice{};
    LogProxyChoice(address, proxy);
    const TOutcome outcome =
        FetchFile(URLFileName, Hooks().tempFolder(), SaveFileName, WindowCallbacks(address, ProgressDown), {}, proxy);
    // The flag was cleared when the download began: set now, it is the user's own stop, logged but not an error.
    if (!outcome.Cause.empty()) ReportDownloadFailure(address, outcome.Cause, HlasitChybu && !StopRequested);
    return bool(outcome);
}

bool TSetupDat::StahniSoubor(const std::wstring& FileName, std::wstring& FileNameWithPath,
                             TProgressTarget* ProgessBar, bool HlasitChybu, bool MSSQL) const
{
    const TFileLocation location =
        LocateFile(FileName, MSSQL, {LocalPath, InstallServer, MSSQLInstall}, Hooks().programFolder());
    if (!location.Address.empty()) return DownloadFile(location.Address, FileNameWithPath, ProgessBar, HlasitChybu);
    FileNameWithPath = location.Path;
    return FileExists(FileNameWithPath);
}
