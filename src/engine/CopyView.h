#pragma once
#include "setupdat/ProgressTarget.h"
#include "ui/PaintPacer.h"

#include <string>

class TFInstall;
class TProgressBar;

// The copy page as the extraction step uses it, so that the step never
// reaches into the form's controls.
class TCopyView {
public:
    virtual ~TCopyView() = default;
    // The overall bar runs from 0 to the number of packages, starting at 0.
    virtual void StartPackages(int count) = 0;
    virtual void PackageDone() = 0;
    // The one-line status text.
    virtual void ShowStatus(const std::wstring& text) = 0;
    // The package bar back at 0, as the fetch's percentage bar.
    virtual TProgressTarget* StartFetch() = 0;
    // The package bar from 0 to the number of entries, starting at 0.
    virtual void StartEntries(int count) = 0;
    virtual void EntryDone() = 0;
    // Lets the window handle what waits, which is how Stop reaches the step.
    virtual void ProcessMessages() = 0;
    // Shows now what the page has yet to show: the step ends, and what follows
    // may serve no messages for a while.
    virtual void ShowWaiting() = 0;
};

// The wizard's copy page: lblCopyFile, ProgressCopyFile and ProgressCopyInstall on tsCopyFiles,
// painted at a human rate while the view lives.
class TFormCopyView : public TCopyView, private TProgressTarget {
public:
    explicit TFormCopyView(TFInstall& form);
    void StartPackages(int count) override;
    void PackageDone() override;
    void ShowStatus(const std::wstring& text) override;
    TProgressTarget* StartFetch() override;
    void StartEntries(int count) override;
    void EntryDone() override;
    void ProcessMessages() override;
    void ShowWaiting() override;

private:
    void SetPosition(int percent) override;
    void RestartPackageBar(int max);
    TProgressBar& PackageBar() const;
    TProgressBar& OverallBar() const;

    TFInstall& FForm;
    int FPackagesDone = 0;
    int FEntriesDone = 0;
    TPaintPacer FPacer;
};
