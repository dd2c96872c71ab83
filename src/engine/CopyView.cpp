/*
 * Turns the extraction step's progress into changes of two bars and a status line, each looked up
 * by name when used and changed through the one pacer. The overall bar counts packages. The
 * package bar shows either a fetch's percentage or a count of entries, and starts again from 0 for
 * each.
 */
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
    FPacer.SetRange(OverallBar(), 0, count);
    FPacer.SetPosition(OverallBar(), FPackagesDone = 0);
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
    // The progress base is private, so only the view itself can hand out this pointer. It is the
    // view, not a new object: it must not outlive it or be deleted.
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
    FPacer.SetRange(PackageBar(), 0, max);
    // The count restarts with the bar; otherwise, after 40 entries, the next package's first would
    // show as 41.
    FPacer.SetPosition(PackageBar(), FEntriesDone = 0);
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
