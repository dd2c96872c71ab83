/*
 * Hooks into a control's window procedure and notes the messages of interest before passing each
 * message on unchanged. The record's address serves both as subclass id and as callback data, so
 * several records can watch one control.
 */
#include "support/PaintRecord.h"

#include <commctrl.h>

#include <iterator>

namespace {
LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    auto& record = *reinterpret_cast<TPaintRecord*>(data);
    // Counts requests, so setting the same text or position again is a change too.
    if (message == WM_SETTEXT || message == PBM_SETPOS) ++record.changes;
    if (message == WM_PAINT) {
        ++record.paints;
        // Read before the control handles the paint, so this is the state it is about to draw; a
        // text is cut at 511 characters.
        wchar_t text[512] = {};
        GetWindowTextW(window, text, int(std::size(text)));
        record.paintedText = text;
        record.paintedPosition = int(SendMessageW(window, PBM_GETPOS, 0, 0));
    }
    return DefSubclassProc(window, message, wParam, lParam);
}
}

TPaintRecord::TPaintRecord(const TControl& control) : window_(control.Handle())
{
    SetWindowSubclass(window_, Record, reinterpret_cast<UINT_PTR>(this), reinterpret_cast<DWORD_PTR>(this));
}

TPaintRecord::~TPaintRecord() { RemoveWindowSubclass(window_, Record, reinterpret_cast<UINT_PTR>(this)); }
