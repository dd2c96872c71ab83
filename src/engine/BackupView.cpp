/*
 * Shows the progress of the backup on the wizard's page, finding the label and the bar by name at
 * each call. Changes go through one TPaintPacer, which limits how often they are painted, so Clear
 * and ShowFirstPage finish with or begin by showing what still waits.
 */
#include "engine/BackupView.h"

#include "ui/Application.h"
#include "ui/Label.h"
#include "ui/ProgressBar.h"
#include "wizard/FInstall.h"

namespace {
TLabel& FileNameLabel(TFInstall& form)
{
    return form.Controls().Get<TLabel>(L"lblFileName");
}

TProgressBar& ProgressBar(TFInstall& form)
{
    return form.Controls().Get<TProgressBar>(L"ProgressBackup");
}
}

TFormBackupView::TFormBackupView(TFInstall& form) : FForm(form) {}

void TFormBackupView::StartFiles(int count)
{
    FPacer.SetRange(ProgressBar(FForm), 0, count);
    FPacer.SetPosition(ProgressBar(FForm), 0);
}

void TFormBackupView::ShowFile(const std::wstring& path, int index)
{
    FPacer.SetCaption(FileNameLabel(FForm), path);
    FPacer.SetPosition(ProgressBar(FForm), index);
}

void TFormBackupView::ProcessMessages()
{
    Application().ProcessMessages();
}

void TFormBackupView::Clear()
{
    FPacer.SetPosition(ProgressBar(FForm), 0);
    FPacer.SetCaption(FileNameLabel(FForm), L"");
    FPacer.ShowWaiting();
}

void TFormBackupView::ShowFirstPage()
{
    // Comes before the page change, while the page that the waiting changes belong to is still
    // active.
    FPacer.ShowWaiting();
    FForm.ActivatePage(tsJazyk);
}
