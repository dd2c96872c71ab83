/*
 * Wraps the system's progress bar: the range and the position live in the control itself, and each
 * call here is one message to it.
 */
#include "ui/ProgressBar.h"

#include <commctrl.h>

TProgressBar::TProgressBar(TWinControl* parent, std::wstring name) : TControl(parent, std::move(name))
{
    CreateChildWindow(PROGRESS_CLASSW, 0);
}

void TProgressBar::SetRange(int min, int max) { SendMessageW(Handle(), PBM_SETRANGE32, WPARAM(min), LPARAM(max)); }

// The wParam picks the limit returned: TRUE the low one, FALSE the high one.
int TProgressBar::Min() const { return int(SendMessageW(Handle(), PBM_GETRANGE, TRUE, 0)); }

int TProgressBar::Max() const { return int(SendMessageW(Handle(), PBM_GETRANGE, FALSE, 0)); }

int TProgressBar::Position() const { return int(SendMessageW(Handle(), PBM_GETPOS, 0, 0)); }

void TProgressBar::SetPosition(int position) { SendMessageW(Handle(), PBM_SETPOS, WPARAM(position), 0); }
