#pragma once
#include <windows.h>

#include <initializer_list>
#include <memory>
#include <vector>

class TControl;

// Paints the controls that a long step changes for every file (its status
// label, its progress bars) at a rate a person can follow: each at most once
// an interval, however often it changes. Their values are set as always, so
// screen readers and tests read them at once; a paint that comes too soon
// waits for a timer, which any message loop serves, and the pacer's end
// paints what still waits. Only the changed control repaints.
class TPaintPacer {
public:
    // About thirty paints a second.
    static constexpr ULONGLONG kInterval = 33;

    explicit TPaintPacer(std::initializer_list<const TControl*> controls);
    ~TPaintPacer();
    TPaintPacer(const TPaintPacer&) = delete;
    TPaintPacer& operator=(const TPaintPacer&) = delete;

    struct TPacedWindow;

private:
    std::vector<std::unique_ptr<TPacedWindow>> windows_;
};
