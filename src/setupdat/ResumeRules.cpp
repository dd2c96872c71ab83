/*
 * Holds the decisions for continuing a broken download: how long to wait, what to send as
 * validator, and which range the server's answer covers. TResumePlan counts across calls, so one
 * object must serve the whole download; the other functions keep no state.
 */
#include "setupdat/ResumeRules.h"

#include "base/AsciiText.h"

#include <algorithm>
#include <charconv>

TResumePlan::TResumePlan(const TResumeLimits& limits, std::chrono::seconds stallLimit)
    : limits_(limits), longestPause_(std::chrono::milliseconds(stallLimit) / 2)
{
}

std::optional<std::chrono::milliseconds> TResumePlan::NextPause(bool madeProgress)
{
    // Progress resets the row but not the total, so a transfer that breaks after every few bytes
    // still ends at inAll.
    if (madeProgress) inARow_ = 0;
    if (inARow_ >= limits_.inARow || inAll_ >= limits_.inAll) return std::nullopt;
    auto pause = limits_.firstPause;
    // With the default limits the pauses in a row are 1, 2, 4, 8 and 16 seconds, unless half the
    // stall limit cuts them shorter.
    for (int i = 0; i < inARow_ && pause < longestPause_; ++i) pause *= 2;
    ++inARow_;
    ++inAll_;
    return std::min(pause, longestPause_);
}

std::string ResumeValidator(std::string_view etag, std::string_view lastModified)
{
    // The size test rules out a lone quote, which both starts and ends with one.
    if (etag.starts_with('"') && etag.size() >= 2 && etag.ends_with('"')) return std::string(etag);
    return std::string(lastModified);
}

namespace {
bool ReadNumber(std::string_view text, long long& number)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Reading must reach the end of the text, so "12x" is refused and not read as 12.
    return error == std::errc{} && end == text.data() + text.size() && number >= 0;
}
}

std::optional<TContentRange> ParseContentRange(std::string_view value)
{
    value = Trimmed(value);
    if (value.size() < 6 || AsciiLowered(value.substr(0, 6)) != "bytes ") return std::nullopt;
    value = Trimmed(value.substr(6));
    const size_t dash = value.find('-');
    const size_t slash = value.find('/');
    if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash) return std::nullopt;
    TContentRange range;
    long long last = 0;
    if (!ReadNumber(value.substr(0, dash), range.first)) return std::nullopt;
    if (!ReadNumber(value.substr(dash + 1, slash - dash - 1), last) || last < range.first) return std::nullopt;
    const std::string_view total = value.substr(slash + 1);
    // Positions count from 0, so the last must be below the total: "bytes 0-99/100" passes, "bytes
    // 0-100/100" does not.
    if (total != "*" && (!ReadNumber(total, range.total) || range.total <= last)) return std::nullopt;
    return range;
}
