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
TValue& TPaintPacer::WaitingFor(std::vector<TWaiting<TControl, TValue>>& waiting, TControl& control)
{
    const auto found = std::find_if(waiting.begin(), waiting.end(), [&](const auto& entry) { return entry.control == &control; });
    if (found != waiting.end()) return found->value;
    return waiting.emplace_back(TWaiting<TControl, TValue>{&control, {}}).value;
}

void TPaintPacer::SetCaption(TLabel& label, std::wstring caption)
{
    WaitingFor(captions_, label) = std::move(caption);
    Changed();
}

void TPaintPacer::SetPosition(TProgressBar& bar, int position)
{
    WaitingFor(bars_, bar).position = position;
    Changed();
}

void TPaintPacer::SetRange(TProgressBar& bar, int min, int max)
{
    TBarValues& values = WaitingFor(bars_, bar);
    values.range = {min, max};
    // Held within the new range, as the system's bar would have held it.
    if (values.position) values.position = std::max(min, std::min(*values.position, max));
    Changed();
}

void TPaintPacer::Changed()
{
    const ULONGLONG since = shown_ ? GetTickCount64() - lastShown_ : kInterval;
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

// A timer may come a little before its time; what waits then waits for the
// rest, or two showings would share one interval.
void TPaintPacer::ShowWhenDue()
{
    StopTimer();
    Changed();
}

void TPaintPacer::StopTimer()
{
    if (!timer_) return;
    KillTimer(nullptr, timer_);
    PacersByTimer().erase(timer_);
    timer_ = 0;
}

void TPaintPacer::ShowWaiting()
{
    StopTimer();
    auto captions = std::exchange(captions_, {});
    auto bars = std::exchange(bars_, {});
    lastShown_ = GetTickCount64();
    shown_ = true;
    // Painted at once, as each change once was: the step may not serve its
    // messages before the next.
    for (const auto& waiting : captions) {
        waiting.control->SetCaption(waiting.value);
        UpdateWindow(waiting.control->Handle());
    }
    for (const auto& waiting : bars) {
        if (const auto& range = waiting.value.range) waiting.control->SetRange(range->first, range->second);
        if (const auto& position = waiting.value.position) waiting.control->SetPosition(*position);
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
        pacer->second->ShowWhenDue();
    } catch (...) {
        Application().HandleException(std::current_exception());
    }
}
