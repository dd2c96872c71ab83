#include "engine/InstallRun.h"

#include "base/ProcessState.h"
#include "base/TextConvert.h"
#include "base/text/Messages.h"
#include "engine/BackupPreviousNorvik.h"
#include "engine/CopyFiles.h"
#include "engine/InstallPaths.h"
#include "engine/InstalledProgram.h"
#include "engine/RecoveryPrevNorvik.h"
#include "engine/RollbackJournal.h"
#include "log/InstallLog.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/MessageDlg.h"
#include "wizard/FInstall.h"
#include "wizard/FolderCreation.h"
#include "wizard/MessageText.h"

#include <windows.h>

#include <memory>
#include <optional>

namespace {
// Not hidden: the page handlers size the bar again; a button of no width cannot be pressed.
void CollapseNextButton(TFInstall& form)
{
    auto& next = form.Controls().Get<TButton>(L"btnNext");
    const TRect bounds = next.Bounds();
    next.SetBounds(bounds.left, bounds.top, 0, bounds.Height());
}

bool UpdatesInstallation(const TFInstall& form)
{
    return form.UpdateVerion || form.UpdateNVPR;
}

void CloseWizard(TFInstall& form)
{
    form.UkonceniInstall = true;
    form.Close();
}

// A stop is the user's unless a failure set it.
TRunOutcome StoppedOrFailed()
{
    return StopRequested && !RunFailed ? TRunOutcome::Stopped : TRunOutcome::Failed;
}

// The update run's end: the client starts again for the user who ran it.
void LaunchInstalledProgram(TFInstall& form)
{
    CloseWizard(form);
    StartInstalledProgram(form.AdrInstall);
}

// Whether the folder holds anything at all: what an earlier installation left
// there, that the journal can give back even where the backup saves nothing.
bool HoldsAnything(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((FolderWithDelimiter(folder) + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool any = false;
    do {
        const std::wstring name = found.cFileName;
        any = name != L"." && name != L"..";
    } while (!any && FindNextFileW(search, &found));
    FindClose(search);
    return any;
}

// The restore on the recovery page. The command-line update closes the
// wizard as soon as the run returns: a failed restore is told in a box too.
bool RestoreOnRecoveryPage(TFInstall& form)
{
    const bool restored = RestoreAfterBrokenOffRun(form);
    if (!restored && form.UpdateNVPR) ShowError(Text(msgRestoreFailed));
    return restored;
}

// After a run that broke off, where it changed an earlier installation (it
// made a backup, or the folder held files), the user is asked whether to have
// it back; the command-line update without a backup asks nothing and gives it
// back. A declined restore keeps the run's files, and the journal goes; so
// does the journal of a run into a folder that held nothing. False when the
// restore failed.
bool OfferRecovery(TFInstall& form, bool earlierFiles)
{
    const bool backedUp = !form.BackupNorvik.empty();
    if (backedUp || earlierFiles) {
        form.ObnovaPrevNorvik =
            (form.UpdateNVPR && !backedUp) || ShowQuestion(Text(msgInterruptedRestoreQuestion));
        if (form.ObnovaPrevNorvik) return RestoreOnRecoveryPage(form);
    }
    if (backedUp)
        CloseWizard(form);
    else if (!form.UpdateNVPR)
        form.ActivatePage(tsLicence);
    DiscardRollbackJournal(form.AdrInstall);
    return true;
}

// While it lives, the copy and the moving aside of held files journal every
// change. A folder that does not exist yet holds nothing to give back: its run
// goes without a journal, and the copy makes the folder as it needs it.
class TJournalledRun {
public:
    explicit TJournalledRun(const std::wstring& folder)
    {
        if (!IsFolder(folder)) return;
        FEarlierFiles = HoldsAnything(folder);
        FJournal.emplace(folder);
        ActiveJournal = &*FJournal;
    }
    ~TJournalledRun() { ActiveJournal = nullptr; }
    TJournalledRun(const TJournalledRun&) = delete;
    TJournalledRun& operator=(const TJournalledRun&) = delete;

    void BackupCompleted(const std::wstring& archive)
    {
        if (FJournal) FJournal->BackupCompleted(archive);
    }
    void Commit()
    {
        if (FJournal) FJournal->Commit();
    }
    void CommitJournal()
    {
        if (FJournal) FJournal->CommitJournal();
    }
    void DropKeptVersions()
    {
        if (FJournal) FJournal->DropKeptVersions();
    }
    bool EarlierFiles() const { return FEarlierFiles; }

private:
    std::optional<TRollbackJournal> FJournal;
    bool FEarlierFiles = false;
};

// Whatever breaks the copy off leads to the same way out as a stop: the
// restore question, or the folder page; never a wizard left on the copy page.
bool CopyOrReportFailure(TFInstall& form)
{
    try {
        return CopyFiles(form);
    } catch (...) {
        ReportCopyFailure(WithArgument(Text(msgCopyFailed), ExceptionMessage(std::current_exception())));
        return false;
    }
}

TRunOutcome BackUpAndCopy(TFInstall& form)
{
    LogProcedure log(L"RunInstallNorvik");
    form.ActivatePage(tsZaloha);
    StopRequested = false;
    RunFailed = false;
    LogAdd(L"Instalacni cesta : " + form.AdrInstall);

    std::unique_ptr<TJournalledRun> run;
    try {
        run = std::make_unique<TJournalledRun>(form.AdrInstall);
    } catch (...) {
        // Nothing has changed yet; without a journal nothing may.
        ReportCopyFailure(WithArgument(Text(msgCopyFailed), ExceptionMessage(std::current_exception())));
        form.BackupNorvik.clear();
        OfferRecovery(form, false);
        return TRunOutcome::Failed;
    }
    if (!BackUpPreviousNorvik(form)) {
        const TRunOutcome outcome = StoppedOrFailed();
        run->Commit();
        if (form.UpdateNVPR) CloseWizard(form);
        return outcome;
    }
    if (!form.BackupNorvik.empty()) run->BackupCompleted(form.BackupNorvik);

    form.ActivatePage(tsCopyFiles);
    if (CopyOrReportFailure(form)) {
        if (form.UpdateNVPR) {
            // The client need not wait for the previous versions to go, a
            // second or more after an update of thousands of files.
            run->CommitJournal();
            LaunchInstalledProgram(form);
            run->DropKeptVersions();
        } else {
            run->Commit();
            form.ActivatePage(tsUkonceni);
        }
        return TRunOutcome::Completed;
    }
    const TRunOutcome outcome = StoppedOrFailed();
    const bool earlierFiles = run->EarlierFiles();
    run.reset();
    // An earlier installation that could not be given back whole is a failure, also after the user's stop.
    return OfferRecovery(form, earlierFiles) ? outcome : TRunOutcome::Failed;
}
}

bool OfferInterruptedRunRecovery(TFInstall& form)
{
    if (!HasRollbackJournal(form.AdrInstall)) return true;
    LogProcedure log(L"OfferInterruptedRunRecovery");
    const std::wstring question = Text(msgUnfinishedRunRestoreQuestion);
    LogAdd(question);
    if (!ShowQuestion(question)) {
        DiscardRollbackJournal(form.AdrInstall);
        return true;
    }
    form.BackupNorvik = RollbackJournalBackup(form.AdrInstall);
    form.ObnovaPrevNorvik = true;
    if (!UndoJournalledRun(form.AdrInstall)) {
        ReportIncompleteUndo(form.AdrInstall);
        return false;
    }
    if (!form.BackupNorvik.empty() && !RecoveryPrevNorvik(form)) return false;
    form.BackupNorvik.clear();
    form.ObnovaPrevNorvik = false;
    return true;
}

int ExitCodeFor(TRunOutcome outcome)
{
    switch (outcome) {
    case TRunOutcome::Completed: return kExitCompleted;
    case TRunOutcome::Stopped: return kExitUserStopped;
    case TRunOutcome::Failed: break;
    }
    return kExitFailed;
}

TRunOutcome RunInstallNorvik(TFInstall& form, const TServiceSteps& services)
{
    const bool updating = UpdatesInstallation(form);
    if (updating && services.StopLocalServices) services.StopLocalServices(form);
    struct TStartServicesAgain {
        TFInstall& form;
        const TServiceSteps& services;
        bool updating;
        ~TStartServicesAgain()
        {
            if (!updating || !services.StartLocalServices) return;
            try {
                services.StartLocalServices(form);
            } catch (...) {
                LogAddError(ExceptionMessage(std::current_exception()));
            }
        }
    } startAgain{form, services, updating};
    return BackUpAndCopy(form);
}

TRunOutcome RunInstall(TFInstall& form, const TServiceSteps& services)
{
    CollapseNextButton(form);
    TRunOutcome outcome = TRunOutcome::Failed;
    {
        LogProcedure log(L"RunInstall");
        if (!form.KontrolaCesty()) {
            ShowError(std::wstring(Text(msgInstallFolderInvalid)) + L"\r(\"" +
                      form.Controls().Get<TEdit>(L"edDir").Text() + L"\")");
            CloseWizard(form);
            return outcome;
        }
        try {
            if (!OfferInterruptedRunRecovery(form)) return outcome;
            outcome = RunInstallNorvik(form, services);
        } catch (...) {
            LogAddError(ExceptionMessage(std::current_exception()));
        }
        Application().ProcessMessages();
    }
    return outcome;
}

int RunUpdate(TFInstall& form, const TServiceSteps& services)
{
    if (!form.UpdateNVPR) return kExitCompleted;
    form.Show();
    UpdateWindow(form.Handle());
    // The version found in a folder that an interrupted run left half updated means nothing.
    if (!OfferInterruptedRunRecovery(form)) return kExitFailed;
    if (!form.KontrolaVerze()) {
        ShowError(form.Controls().Get<TLabel>(L"lblErrorDirVer").Caption());
        return kExitFailed;
    }
    form.UpdateVerion = true;
    const TRunOutcome outcome = RunInstall(form, services);
    CloseWizard(form);
    return ExitCodeFor(outcome);
}
