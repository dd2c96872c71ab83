#include "app/UnhandledError.h"

#include "base/TextConvert.h"
#include "log/InstallLog.h"
#include "ui/Application.h"
#include "wizard/FInstallErrDlg.h"

namespace {
// An error inside the dialog itself (a log that cannot be saved where the
// user chose) is logged as well, but the dialog already on the screen stays the only one.
bool dialogShown = false;

void ShowReport(TFInstallErrDlg& dialog)
{
    dialogShown = true;
    TForm* mainForm = Application().MainForm();
    dialog.CenterOnOwner(mainForm && IsWindowVisible(mainForm->Handle()) ? mainForm->Handle() : nullptr);
    dialog.ShowModal();
}
}

void HandleUnhandledError(const std::exception_ptr& error, TFInstallErrDlg* dialog)
{
    try {
        if (InstallLog) {
            InstallLog->Add(ExceptionMessage(error));
            InstallLog->SaveError();
        }
    } catch (...) {
        // The error log is the last resort; when even it cannot be written there is nobody left to tell.
    }
    if (dialogShown) return;
    try {
        if (dialog) ShowReport(*dialog);
    } catch (...) {
        // The application ends all the same.
    }
    Application().Terminate();
}
