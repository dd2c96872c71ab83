#pragma once
#include "ui/Control.h"

#include <string>

// The paints and the changes (a new text, a bar's new position) that reach a
// control, and what the last paint showed.
class TPaintRecord {
public:
    explicit TPaintRecord(const TControl& control);
    ~TPaintRecord();
    TPaintRecord(const TPaintRecord&) = delete;
    TPaintRecord& operator=(const TPaintRecord&) = delete;

    int paints = 0;
    int changes = 0;
    std::wstring paintedText;
    // A progress bar's position; meaningless for other controls.
    int paintedPosition = -1;

private:
    HWND window_;
};
