#include "sql/InstallMSSQL.h"

#include "base/AsciiText.h"
#include "base/ProcessState.h"
#include "base/text/Messages.h"
#include "engine/InstallPaths.h"
#include "log/InstallLog.h"
#include "setupdat/FileSources.h"
#include "setupdat/LocalFile.h"
#include "setupdat/SetupDat.h"
#include "setupdat/UrlRules.h"
#include "sql/InstallCommand.h"
#include "sql/InstallerSignature.h"
#include "sql/MSSQLInstallList.h"
#include "sql/RunPolicy.h"
#include "sql/ShellExecuteWait.h"
#include "ui/Label.h"
#include "ui/MessageDlg.h"
#include "ui/PaintPacer.h"
#include "ui/Panel.h"
#include "ui/ProgressBar.h"
#include "wizard/FInstall.h"
#include "wizard/MessageText.h"

#include <windows.h>

#include <shellapi.h>

#include <memory>
#include <utility>

namespace {
constexpr wchar_t kManagementStudioParameters[] = L" /install /quiet /norestart ";

void Repaint(const TControl& control)
{
    if (control.Handle()) UpdateWindow(control.Handle());
}

// ProgressDownload as the download's bar, painted at a human rate.
class TDownloadBar : public TProgressTarget {
public:
    explicit TDownloadBar(TProgressBar& bar) : FBar(bar) { FBar.SetRange(0, 100); }
    void SetPosition(int percent) override { FPacer.SetPosition(FBar, percent); }

private:
    TProgressBar& FBar;
    TPaintPacer FPacer;
};

// A file to use and where it came from, which decides whether it may run.
struct TObtainedFile {
    std::wstring Path;
    TFileOrigin Origin = TFileOrigin::LocalFolder;
};

struct TObtainedFiles {
    TObtainedFile Installer, Ini, Bat, Cmd;
};

// The local source: a folder (not a web address) holding the installer and at least one companion.
bool FromSourceFolder(const std::wstring& fileName, const TCompanionNames& companions, TObtainedFiles& files)
{
    const std::wstring source = SetupDat->MSSQLInstall;
    if (source.empty() || IsValidUrl(source)) return false;
    const std::wstring folder = FolderWithDelimiter(source);
    if (!FileExists(folder + fileName)) return false;
    auto present = [&](const std::wstring& name) { return FileExists(folder + name) ? folder + name : L""; };
    TObtainedFiles found{{folder + fileName}, {present(companions.Ini)}, {present(companions.Bat)},
                         {present(companions.Cmd)}};
    if (found.Ini.Path.empty() && found.Bat.Path.empty() && found.Cmd.Path.empty()) return false;
    files = found;
    return true;
}

bool Obtain(const std::wstring& fileName, TProgressTarget* bar, bool reportErrors, TObtainedFile& file)
{
    const TFileLocation location = LocateFile(fileName, true,
                                              {SetupDat->LocalPath, SetupDat->InstallServer, SetupDat->MSSQLInstall},
                                              SetupDat->Hooks().programFolder());
    file.Origin = OriginOfAddress(location.Address);
    if (SetupDat->StahniSoubor(fileName, file.Path, bar, reportErrors, true)) return true;
    file.Path.clear();
    return false;
}

// Shows the fetch on the page while the files come; false when the installer
// could not be had or the user stopped the fetch.
bool Fetch(TFInstall& form, const std::wstring& fileName, const TCompanionNames& companions, TObtainedFiles& files)
{
    auto& panel = form.Controls().Get<TPanel>(L"PnlDownLoad");
    TDownloadBar bar(form.Controls().Get<TProgressBar>(L"ProgressDownload"));
    panel.SetVisible(true);
    Repaint(panel);
    // Hidden on every way out, an error thrown by the fetch included.
    const std::unique_ptr<TPanel, void (*)(TPanel*)> hidePanel(&panel,
                                                               [](TPanel* shown) { shown->SetVisible(false); });
    form.VisibleButton({btvStopDownload});
    const bool fetched = Obtain(fileName, &bar, true, files.Installer);
    // A download clears the stop request when it starts: once the user stopped, nothing more is fetched.
    const std::pair<const std::wstring*, TObtainedFile*> companionFiles[] = {
        {&companions.Ini, &files.Ini}, {&companions.Bat, &files.Bat}, {&companions.Cmd, &files.Cmd}};
    for (const auto& [name, file] : companionFiles) {
        if (!fetched || StopRequested) break;
        Obtain(*name, &bar, false, *file);
    }
    return fetched && !StopRequested;
}

// The origin of the file the command starts.
TFileOrigin OriginOf(const TObtainedFiles& files, const std::wstring& path)
{
    for (const TObtainedFile* file : {&files.Cmd, &files.Bat, &files.Ini, &files.Installer})
        if (file->Path == path) return file->Origin;
    return TFileOrigin::LocalFolder;
}

// Why the file may not run; empty when it may.
std::wstring RefusalReason(const std::wstring& path, TFileOrigin origin)
{
    switch (RunRuleFor(path, origin)) {
    case TRunRule::Allowed: return L"";
    case TRunRule::RefusedPlainHttpScript: return std::wstring(Text(msgScriptOverHttpRefused)) + path;
    case TRunRule::NeedsTrustedSignature: {
        const TSignatureVerdict verdict = VerifyInstallerSignature(path);
        if (verdict.Trusted) return L"";
        LogAddError(L"Podpis " + path + L": " + verdict.Reason);
        return std::wstring(Text(msgInstallerSignatureRefused)) + path;
    }
    }
    return L"";
}

// The executable Windows associates with the file; empty when the lookup fails.
std::wstring AssociatedProgram(const std::wstring& file)
{
    wchar_t program[MAX_PATH] = {};
    if (reinterpret_cast<INT_PTR>(FindExecutableW(file.c_str(), nullptr, program)) <= 32) return L"";
    return program;
}

// The file is kept from being written or replaced from its check to the end of its run.
class TFileGuard {
public:
    explicit TFileGuard(const std::wstring& path)
        : FHandle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr))
    {
    }
    ~TFileGuard()
    {
        if (FHandle != INVALID_HANDLE_VALUE) CloseHandle(FHandle);
    }
    TFileGuard(const TFileGuard&) = delete;
    TFileGuard& operator=(const TFileGuard&) = delete;

private:
    HANDLE FHandle;
};

struct TWaitWindowCloser {
    ~TWaitWindowCloser() { CloseWait(); }
};

long RunCommand(TFInstall& form, const TObtainedFiles& files, const std::wstring& parameters,
                std::wstring& refusal)
{
    const TInstallCommand command =
        FormInstallCommand({files.Installer.Path, files.Ini.Path, files.Bat.Path, files.Cmd.Path}, parameters);
    const TFileGuard guard(command.File);
    refusal = RefusalReason(command.File, OriginOf(files, command.File));
    if (!refusal.empty()) return -1;
    const std::wstring program = AssociatedProgram(command.File);
    LogAdd(program + L"  " + command.Parameters);
    if (program.empty()) return -1;
    // A program other than the file (msiexec for an .msi) would never be told
    // which file to open: the shell's own association of the file does that.
    const std::wstring started = lstrcmpiW(program.c_str(), command.File.c_str()) == 0 ? program : command.File;
    return ShellExecuteWait(form.Handle(), started, command.Parameters, TShellWaitMode::Wait);
}
}

bool InstallMSSQL(TFInstall& form, const std::wstring& FileName, const std::wstring& Parameters,
                  const std::wstring& ProductName, const std::wstring& ErrorText)
{
    LogProcedure log(L"InstallMSSQL " + FileName);
    const TWaitWindowCloser closeWait;
    const std::wstring product(Trimmed(ProductName));
    form.Controls().Get<TLabel>(L"lblDownload").SetCaption(WithArgument(Text(msgDownloadingProduct), product));
    const TCompanionNames companions = CompanionNames(FileName);

    TObtainedFiles files;
    if (!FromSourceFolder(FileName, companions, files) && !Fetch(form, FileName, companions, files)) return false;

    form.VisibleButton({});
    ShowWait(WithArgument(Text(msgInstallingProduct), product), L"", L"");
    std::wstring refusal;
    const long exitCode = RunCommand(form, files, Parameters, refusal);
    if (exitCode == 0) return true;
    CloseWait();
    ShowError(refusal.empty() ? InstallFailureText(ErrorText, Text(msgErrorCode), exitCode)
                              : ErrorText + L"\n\r" + refusal);
    return false;
}

bool InstallChosenMSSQL(TFInstall& form)
{
    const TMSSQLini* chosen = ChosenMSSQLVariant(form);
    // Copied: reading the list again (a page shown meanwhile) replaces the variants.
    const TMSSQLini variant = chosen ? *chosen : TMSSQLini();
    bool installed = !variant.FileName.empty() &&
                     InstallMSSQL(form, variant.FileName, variant.ParamSQL, L"MSSQL Server", Text(msgSqlInstallFailed));
    if (installed && !variant.FileSQLManStudio.empty())
        installed = InstallMSSQL(form, variant.FileSQLManStudio, kManagementStudioParameters,
                                 L"MS SQL Server Management Studio", Text(msgManagementStudioInstallFailed));
    if (!installed) form.VisibleButton({btvPrevious});
    return installed;
}
