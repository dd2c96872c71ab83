#include "ui/PaintPacer.h"

#include "ui/Control.h"

#include <commctrl.h>

struct TPaintPacer::TPacedWindow {
    HWND window = nullptr;
    ULONGLONG lastPaint = 0;
    bool painted = false;
    bool waiting = false;
};

namespace {
using TPacedWindow = TPaintPacer::TPacedWindow;

// A window's subclass and its timer are both named by the pacer's record
// of it, so that neither meets another's.
UINT_PTR IdOf(const TPacedWindow& paced)
{
    return reinterpret_cast<UINT_PTR>(&paced);
}

ULONGLONG SinceLastPaint(const TPacedWindow& paced)
{
    return paced.painted ? GetTickCount64() - paced.lastPaint : TPaintPacer::kInterval;
}

void PaintWaiting(TPacedWindow& paced)
{
    KillTimer(paced.window, IdOf(paced));
    paced.waiting = false;
    paced.painted = false;
    RedrawWindow(paced.window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

LRESULT CALLBACK PacedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data)
{
    TPacedWindow& paced = *reinterpret_cast<TPacedWindow*>(data);
    switch (message) {
    case WM_PAINT: {
        const ULONGLONG since = SinceLastPaint(paced);
        if (since >= TPaintPacer::kInterval) {
            // This paint shows what a waiting one would have.
            KillTimer(window, IdOf(paced));
            paced.waiting = false;
            paced.lastPaint = GetTickCount64();
            paced.painted = true;
            break;
        }
        ValidateRect(window, nullptr);
        if (!paced.waiting) {
            paced.waiting = true;
            SetTimer(window, IdOf(paced), UINT(TPaintPacer::kInterval - since), nullptr);
        }
        return 0;
    }
    case WM_SETTEXT: {
        // A static control draws new text at once, past WM_PAINT; stored the
        // system's way instead, the text is painted by a paint the pacer sees,
        // at once when one is due.
        const LRESULT stored = DefWindowProcW(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, TRUE);
        if (SinceLastPaint(paced) >= TPaintPacer::kInterval) UpdateWindow(window);
        return stored;
    }
    case WM_TIMER:
        if (wParam != IdOf(paced)) break;
        PaintWaiting(paced);
        return 0;
    case WM_NCDESTROY:
        KillTimer(window, IdOf(paced));
        RemoveWindowSubclass(window, PacedWindowProc, id);
        paced.window = nullptr;
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}
}

TPaintPacer::TPaintPacer(std::initializer_list<const TControl*> controls)
{
    for (const TControl* control : controls) {
        if (!control->Handle()) continue;
        auto& paced = windows_.emplace_back(std::make_unique<TPacedWindow>());
        paced->window = control->Handle();
        SetWindowSubclass(paced->window, PacedWindowProc, IdOf(*paced), reinterpret_cast<DWORD_PTR>(paced.get()));
    }
}

TPaintPacer::~TPaintPacer()
{
    for (auto& paced : windows_) {
        if (!paced->window) continue;
        if (paced->waiting) PaintWaiting(*paced);
        RemoveWindowSubclass(paced->window, PacedWindowProc, IdOf(*paced));
    }
}
