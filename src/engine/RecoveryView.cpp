/*
 * Shows the progress and result of a recovery on the wizard's page, finding the controls by name
 * at each call. ShowRunning comes first, then StartEntries, which must precede the EntryDone calls
 * it sets the range for, and ShowOutcome ends the run by swapping the panels back.
 */
#include "engine/RecoveryView.h"

#include "ui/Application.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/ProgressBar.h"
#include "wizard/FInstall.h"

namespace {
template <typename T>
T& Get(TFInstall& form, const wchar_t* name)
{
    return form.Controls().Get<T>(name);
}
}

TFormRecoveryView::TFormRecoveryView(TFInstall& form)
    : FForm(form)
{
}

void TFormRecoveryView::ShowRunning()
{
    FPacer.ShowWaiting();
    FForm.ActivatePage(tsObnova);
    FForm.ShowButtons(tsObnova, 0);
    Get<TPanel>(FForm, L"pnlRecovResult").SetVisible(false);
    Get<TPanel>(FForm, L"pnlRecovProgr").SetVisible(true);
}

void TFormRecoveryView::StartEntries(int count)
{
    FPacer.SetRange(Get<TProgressBar>(FForm, L"ProgressBarRecov"), 0, count);
    // The count restarts too, as the recovery calls this twice: with 0 before the archive is
    // opened, then with its number of entries.
    FPacer.SetPosition(Get<TProgressBar>(FForm, L"ProgressBarRecov"), FEntriesDone = 0);
}

void TFormRecoveryView::ShowFile(const std::wstring& name)
{
    FPacer.SetCaption(Get<TLabel>(FForm, L"lblFileNameRecov"), name);
}

void TFormRecoveryView::EntryDone()
{
    // Counted before it is shown, so the last of 3 entries puts the bar at 3, its end.
    FPacer.SetPosition(Get<TProgressBar>(FForm, L"ProgressBarRecov"), ++FEntriesDone);
}

void TFormRecoveryView::ProcessMessages()
{
    Application().ProcessMessages();
}

void TFormRecoveryView::ShowOutcome(const std::wstring& text)
{
    FPacer.ShowWaiting();
    Get<TProgressBar>(FForm, L"ProgressBarRecov").SetPosition(0);
    Get<TLabel>(FForm, L"lblFileNameRecov").SetCaption(L"");
    Get<TPanel>(FForm, L"pnlRecovProgr").SetVisible(false);
    Get<TPanel>(FForm, L"pnlRecovResult").SetVisible(true);
    Get<TLabel>(FForm, L"lblResultRecov").SetCaption(text);
    FForm.ShowButtons(tsObnova, 1);
}
