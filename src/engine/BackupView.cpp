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

TFormBackupView::TFormBackupView(TFInstall& form) : FForm(form), FPacer{&FileNameLabel(form), &ProgressBar(form)} {}

void TFormBackupView::StartFiles(int count)
{
    ProgressBar(FForm).SetRange(0, count);
    ProgressBar(FForm).SetPosition(0);
}

void TFormBackupView::ShowFile(const std::wstring& path, int index)
{
    FileNameLabel(FForm).SetCaption(path);
    ProgressBar(FForm).SetPosition(index);
}

void TFormBackupView::ProcessMessages()
{
    Application().ProcessMessages();
}

void TFormBackupView::Clear()
{
    ProgressBar(FForm).SetPosition(0);
    FileNameLabel(FForm).SetCaption(L"");
}

void TFormBackupView::ShowFirstPage()
{
    FForm.ActivatePage(tsJazyk);
}
