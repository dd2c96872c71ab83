#include "engine/CopyView.h"

#include "ui/Application.h"
#include "ui/Label.h"
#include "ui/ProgressBar.h"
#include "wizard/FInstall.h"

namespace {
TLabel& StatusLabel(TFInstall& form)
{
    return form.Controls().Get<TLabel>(L"lblCopyFile");
}
}

TFormCopyView::TFormCopyView(TFInstall& form)
    : FForm(form)
{
}

TProgressBar& TFormCopyView::PackageBar() const
{
    return FForm.Controls().Get<TProgressBar>(L"ProgressCopyFile");
}

TProgressBar& TFormCopyView::OverallBar() const
{
    return FForm.Controls().Get<TProgressBar>(L"ProgressCopyInstall");
}

void TFormCopyView::StartPackages(int count)
{
    FPacer.ShowWaiting();
    OverallBar().SetRange(0, count);
    OverallBar().SetPosition(FPackagesDone = 0);
}

void TFormCopyView::PackageDone()
{
    FPacer.SetPosition(OverallBar(), ++FPackagesDone);
}

void TFormCopyView::ShowStatus(const std::wstring& text)
{
    FPacer.SetCaption(StatusLabel(FForm), text);
}

TProgressTarget* TFormCopyView::StartFetch()
{
    RestartPackageBar(100);
    return this;
}

void TFormCopyView::SetPosition(int percent)
{
    FPacer.SetPosition(PackageBar(), percent);
}

void TFormCopyView::StartEntries(int count)
{
    RestartPackageBar(count);
}

void TFormCopyView::RestartPackageBar(int max)
{
    FPacer.ShowWaiting();
    PackageBar().SetRange(0, max);
    PackageBar().SetPosition(FEntriesDone = 0);
}

void TFormCopyView::EntryDone()
{
    FPacer.SetPosition(PackageBar(), ++FEntriesDone);
}

void TFormCopyView::ProcessMessages()
{
    Application().ProcessMessages();
}

void TFormCopyView::ShowWaiting()
{
    FPacer.ShowWaiting();
}
