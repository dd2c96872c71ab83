#pragma once
#include "ui/PaintPacer.h"

#include <string>

class TFInstall;

// The recovery page as the recovery step uses it, so that the step never
// reaches into the form's controls.
class TRecoveryView {
public:
    virtual ~TRecoveryView() = default;
    // The page shown with its running buttons, the progress panel instead of the result.
    virtual void ShowRunning() = 0;
    // The bar from 0 to the number of entries, starting at 0.
    virtual void StartEntries(int count) = 0;
    virtual void ShowFile(const std::wstring& name) = 0;
    virtual void EntryDone() = 0;
    virtual void ProcessMessages() = 0;
    // The bar and file name cleared, the result panel with the text instead of
    // the progress, and the closing button.
    virtual void ShowOutcome(const std::wstring& text) = 0;
};

// The wizard's recovery page tsObnova; its file name and bar are painted at
// a human rate while the view lives.
class TFormRecoveryView : public TRecoveryView {
public:
    explicit TFormRecoveryView(TFInstall& form);
    void ShowRunning() override;
    void StartEntries(int count) override;
    void ShowFile(const std::wstring& name) override;
    void EntryDone() override;
    void ProcessMessages() override;
    void ShowOutcome(const std::wstring& text) override;

private:
    TFInstall& FForm;
    int FEntriesDone = 0;
    TPaintPacer FPacer;
};
