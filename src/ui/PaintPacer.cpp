#include "ui/PaintPacer.h"

#include "ui/Application.h"
#include "ui/Label.h"
#include "ui/ProgressBar.h"

#include <algorithm>
#include <map>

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

void TPaintPacer::SetCaption(TLabel& label, std::wstring caption)
{
    const auto waiting =
        std::find_if(captions_.begin(), captions_.end(), [&](const TWaitingCaption& entry) { return entry.label == &label; });
    if (waiting != captions_.end())
        waiting->caption = std::move(caption);
    else
        captions_.push_back({&label, std::move(caption)});
    Changed();
}

void TPaintPacer::SetPosition(TProgressBar& bar, int position)
{
    const auto waiting =
        std::find_if(positions_.begin(), positions_.end(), [&](const TWaitingPosition& entry) { return entry.bar == &bar; });
    if (waiting != positions_.end())
        waiting->position = position;
    else
        positions_.push_back({&bar, position});
    Changed();
}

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
    std::vector<TWaitingCaption> captions;
    std::vector<TWaitingPosition> positions;
    captions.swap(captions_);
    positions.swap(positions_);
    lastShown_ = GetTickCount64();
    shown_ = true;
    // Painted at once, as each change once was: the step may not serve its
    // messages before the next.
    for (TWaitingCaption& waiting : captions) {
        waiting.label->SetCaption(waiting.caption);
        UpdateWindow(waiting.label->Handle());
    }
    for (const TWaitingPosition& waiting : positions) {
        waiting.bar->SetPosition(waiting.position);
        UpdateWindow(waiting.bar->Handle());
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
