#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

class TLabel;
class TProgressBar;

// Shows what a long step changes for every file (its status label, its
// progress bars) at a rate a person can follow: a change reaches its control
// at once when the last one is an interval old, and otherwise waits for a
// timer, which any message loop serves, a question's included. The pacer's
// end shows what still waits. Handing every change to the window would cost
// a text, a layout and a paint per file, and under Wine a round of requests
// to its server for each, far more than the file itself.
class TPaintPacer {
public:
    // About thirty changes a second.
    static constexpr ULONGLONG kInterval = 33;

    TPaintPacer() = default;
    ~TPaintPacer();
    TPaintPacer(const TPaintPacer&) = delete;
    TPaintPacer& operator=(const TPaintPacer&) = delete;

    void SetCaption(TLabel& label, std::wstring caption);
    void SetPosition(TProgressBar& bar, int position);
    // A bar's new range waits with its position, so that a bar started again
    // for every package costs no showing of its own.
    void SetRange(TProgressBar& bar, int min, int max);
    // What waits, shown now: before a change that does not go through the
    // pacer (another page, a control set directly), which must not overtake it.
    void ShowWaiting();

private:
    // A control's newest value that it has yet to show.
    template <typename TControl, typename TValue>
    struct TWaiting {
        TControl* control;
        TValue value;
    };
    struct TBarValues {
        std::optional<std::pair<int, int>> range;
        std::optional<int> position;
    };
    template <typename TControl, typename TValue>
    static TValue& WaitingFor(std::vector<TWaiting<TControl, TValue>>& waiting, TControl& control);

    void Changed();
    void ShowWhenDue();
    void StopTimer();
    static void CALLBACK ShowOnTimer(HWND, UINT, UINT_PTR timer, DWORD);

    std::vector<TWaiting<TLabel, std::wstring>> captions_;
    std::vector<TWaiting<TProgressBar, TBarValues>> bars_;
    ULONGLONG lastShown_ = 0;
    bool shown_ = false;
    UINT_PTR timer_ = 0;
};
