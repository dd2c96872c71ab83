#include "engine/CopyView.h"

#include "ui/Application.h"
#include "ui/Label.h"
#include "ui/ProgressBar.h"
#include "wizard/FInstall.h"

namespace {
void Advance(TProgressBar& bar)
{
    bar.SetPosition(bar.Position() + 1);
}

TLabel& StatusLabel(TFInstall& form)
{
    return form.Controls().Get<TLabel>(L"lblCopyFile");
}
}

TFormCopyView::TFormCopyView(TFInstall& form)
    : FForm(form), FPacer{&StatusLabel(form), &PackageBar(), &OverallBar()}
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
    OverallBar().SetRange(0, count);
    OverallBar().SetPosition(0);
}

void TFormCopyView::PackageDone()
{
    Advance(OverallBar());
}

void TFormCopyView::ShowStatus(const std::wstring& text)
{
    StatusLabel(FForm).SetCaption(text);
}

TProgressTarget* TFormCopyView::StartFetch()
{
    PackageBar().SetRange(0, 100);
    PackageBar().SetPosition(0);
    return this;
}

void TFormCopyView::SetPosition(int percent)
{
    PackageBar().SetPosition(percent);
}

void TFormCopyView::StartEntries(int count)
{
    PackageBar().SetRange(0, count);
    PackageBar().SetPosition(0);
}

void TFormCopyView::EntryDone()
{
    Advance(PackageBar());
}

void TFormCopyView::ProcessMessages()
{
    Application().ProcessMessages();
}
