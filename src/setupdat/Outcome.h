#pragma once
#include <string>
#include <utility>

// How a step of the description or the downloads ended: done, or not done and
// why, in words for whoever reports it. Some steps fail quietly (no file
// there, not a web address, stopped by the caller); they give no cause.
struct TOutcome {
    bool Done = true;
    std::wstring Cause;

    static TOutcome Success() { return {}; }
    static TOutcome Failure(std::wstring cause = {}) { return {false, std::move(cause)}; }
    explicit operator bool() const { return Done; }
};
