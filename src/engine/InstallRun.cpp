#include "engine/InstallRun.h"

#include "base/ProcessState.h"
#include "base/TextConvert.h"
#include "base/text/Messages.h"
#include "engine/BackupPreviousNorvik.h"
#include "engine/CopyFiles.h"
#include "engine/InstalledProgram.h"
#include "engine/RecoveryPrevNorvik.h"
#include "log/InstallLog.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/MessageDlg.h"
#include "wizard/FInstall.h"
#include "wizard/MessageText.h"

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

void OfferRecovery(TFInstall& form)
{
    if (!form.BackupNorvik.empty()) {
        form.ObnovaPrevNorvik = ShowQuestion(Text(msgInterruptedRestoreQuestion));
        if (form.ObnovaPrevNorvik)
            RecoveryPrevNorvik(form);
        else
            CloseWizard(form);
    } else if (!form.UpdateNVPR) {
        form.ActivatePage(tsLicence);
    }
}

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

    if (!BackUpPreviousNorvik(form)) {
        const TRunOutcome outcome = StoppedOrFailed();
        if (form.UpdateNVPR) CloseWizard(form);
        return outcome;
    }

    form.ActivatePage(tsCopyFiles);
    if (CopyOrReportFailure(form)) {
        if (form.UpdateNVPR)
            LaunchInstalledProgram(form);
        else
            form.ActivatePage(tsUkonceni);
        return TRunOutcome::Completed;
    }
    const TRunOutcome outcome = StoppedOrFailed();
    OfferRecovery(form);
    return outcome;
}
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
    if (!form.KontrolaVerze()) {
        ShowError(form.Controls().Get<TLabel>(L"lblErrorDirVer").Caption());
        return kExitFailed;
    }
    form.UpdateVerion = true;
    form.Show();
    UpdateWindow(form.Handle());
    const TRunOutcome outcome = RunInstall(form, services);
    CloseWizard(form);
    return ExitCodeFor(outcome);
}
