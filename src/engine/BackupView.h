#pragma once
#include "ui/PaintPacer.h"

#include <string>

class TFInstall;

// The backup page as the backup step uses it, so that the step never reaches
// into the form's controls.
class TBackupView {
public:
    virtual ~TBackupView() = default;
    // The progress bar runs from 0 to the number of files, starting at 0.
    virtual void StartFiles(int count) = 0;
    // The file being packed (its full path) and how many came before it.
    virtual void ShowFile(const std::wstring& path, int index) = 0;
    // Lets the window handle what waits, which is how Stop reaches the step.
    virtual void ProcessMessages() = 0;
    // The bar back at 0 and the file name cleared, however the step ended.
    virtual void Clear() = 0;
    // After a failed backup the wizard starts over.
    virtual void ShowFirstPage() = 0;
};

// The wizard's backup page: lblFileName and ProgressBackup on tsZaloha,
// painted at a human rate while the view lives.
class TFormBackupView : public TBackupView {
public:
    explicit TFormBackupView(TFInstall& form);
    void StartFiles(int count) override;
    void ShowFile(const std::wstring& path, int index) override;
    void ProcessMessages() override;
    void Clear() override;
    void ShowFirstPage() override;

private:
    TFInstall& FForm;
    TPaintPacer FPacer;
};
