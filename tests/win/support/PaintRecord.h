#pragma once
#include "ui/Control.h"

#include <string>

// The paints that reach a control and what the last one showed. Installed
// before a paint pacer, it sits below it and so sees only the paints let through.
class TPaintRecord {
public:
    explicit TPaintRecord(const TControl& control);
    ~TPaintRecord();
    TPaintRecord(const TPaintRecord&) = delete;
    TPaintRecord& operator=(const TPaintRecord&) = delete;

    int paints = 0;
    std::wstring paintedText;
    // A progress bar's position; meaningless for other controls.
    int paintedPosition = -1;

private:
    HWND window_;
};
