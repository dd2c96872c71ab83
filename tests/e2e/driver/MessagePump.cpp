/*
 * Waits for a condition while still dispatching the thread's window messages.
 */
#include "MessagePump.h"

#include <algorithm>

namespace {
constexpr ULONGLONG kPollMs = 50;
}

void PumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void PumpFor(DWORD timeoutMs)
{
    // MWMO_INPUTAVAILABLE also wakes for input already seen but still queued.
    MsgWaitForMultipleObjectsEx(0, nullptr, timeoutMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    PumpMessages();
}

bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        if (done()) return true;
        ULONGLONG now = GetTickCount64();
        if (now >= deadline) return false;
        // With 20 ms left it waits 20, not 50; the check above keeps the difference positive.
        PumpFor(static_cast<DWORD>(std::min(kPollMs, deadline - now)));
    }
}
