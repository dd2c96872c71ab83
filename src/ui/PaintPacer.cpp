#include "ui/PaintPacer.h"

#include "ui/Application.h"
#include "ui/Label.h"
#include "ui/ProgressBar.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {
// The thread timers' callback learns only the timer's number.
std::map<UINT_PTR, TPaintPacer*>& PacersByTimer()
{
    static std::map<UINT_PTR, TPaintPacer*> pacers;
    return pacers;
}
}

TPaintPacer::~TPaintPacer()
{
    try {
        ShowWaiting();
    } catch (...) {
        Application().HandleException(std::current_exception());
    }
}

template <typename TControl, typename TValue>
void TPaintPacer::Wait(std::vector<TWaiting<TControl, TValue>>& waiting, TControl& control, TValue value)
{
    const auto found = std::find_if(waiting.begin(), waiting.end(), [&](const auto& entry) { return entry.control == &control; });
    if (found != waiting.end())
        found->value = std::move(value);
    else
        waiting.push_back({&control, std::move(value)});
    Changed();
}

void TPaintPacer::SetCaption(TLabel& label, std::wstring caption) { Wait(captions_, label, std::move(caption)); }

void TPaintPacer::SetPosition(TProgressBar& bar, int position) { Wait(positions_, bar, position); }

void TPaintPacer::Changed()
{
    const ULONGLONG now = GetTickCount64();
    const ULONGLONG since = shown_ ? now - lastShown_ : kInterval;
    if (since >= kInterval) {
        ShowWaiting();
        return;
    }
    if (timer_) return;
    timer_ = SetTimer(nullptr, 0, UINT(kInterval - since), &TPaintPacer::ShowOnTimer);
    if (timer_)
        PacersByTimer()[timer_] = this;
    else
        ShowWaiting();  // no timer to wait for: shown now rather than never
}

void TPaintPacer::ShowWaiting()
{
    if (timer_) {
        KillTimer(nullptr, timer_);
        PacersByTimer().erase(timer_);
        timer_ = 0;
    }
    auto captions = std::exchange(captions_, {});
    auto positions = std::exchange(positions_, {});
    lastShown_ = GetTickCount64();
    shown_ = true;
    // Painted at once, as each change once was: the step may not serve its
    // messages before the next.
    for (const auto& waiting : captions) {
        waiting.control->SetCaption(waiting.value);
        UpdateWindow(waiting.control->Handle());
    }
    for (const auto& waiting : positions) {
        waiting.control->SetPosition(waiting.value);
        UpdateWindow(waiting.control->Handle());
    }
}

void CALLBACK TPaintPacer::ShowOnTimer(HWND, UINT, UINT_PTR timer, DWORD)
{
    const auto pacer = PacersByTimer().find(timer);
    if (pacer == PacersByTimer().end()) {
        KillTimer(nullptr, timer);
        return;
    }
    try {
        pacer->second->ShowWaiting();
    } catch (...) {
        Application().HandleException(std::current_exception());
    }
}
