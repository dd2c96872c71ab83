#include "engine/CopyView.h"

#include "ui/Application.h"
#include "ui/Label.h"
#include "ui/ProgressBar.h"
#include "wizard/FInstall.h"

#include <windows.h>

namespace {
void Advance(TProgressBar& bar)
{
    bar.SetPosition(bar.Position() + 1);
}

void Repaint(const TControl& control)
{
    if (control.Handle()) UpdateWindow(control.Handle());
}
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
    TLabel& label = FForm.Controls().Get<TLabel>(L"lblCopyFile");
    label.SetCaption(text);
    Repaint(label);
}

TProgressTarget* TFormCopyView::StartFetch()
{
    PackageBar().SetRange(0, 100);
    PackageBar().SetPosition(0);
    Repaint(PackageBar());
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
    Repaint(PackageBar());
}

void TFormCopyView::EntryDone()
{
    Advance(PackageBar());
}

void TFormCopyView::ProcessMessages()
{
    Application().ProcessMessages();
}
