#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// How often and how patiently a download continues a transfer that broke
// after data arrived. The pause doubles with every resumption in a row that
// brought no byte beyond what the file already held, and never reaches the
// stall limit, so a stop still ends it soon.
struct TResumeLimits {
    int inARow = 5;
    int inAll = 32;
    std::chrono::milliseconds firstPause{1000};
};

// Counts the resumptions of one download and says how long to wait before each.
class TResumePlan {
public:
    TResumePlan(const TResumeLimits& limits, std::chrono::seconds stallLimit);
    // After a broken transfer: the pause before asking again, or nothing when
    // the download gives up. `madeProgress`: the file got further than ever before.
    std::optional<std::chrono::milliseconds> NextPause(bool madeProgress);
    int Resumptions() const { return inAll_; }

private:
    TResumeLimits limits_;
    std::chrono::milliseconds longestPause_;
    int inARow_ = 0;
    int inAll_ = 0;
};

// The If-Range value that has a server send only the rest of the same file: a
// strong ETag, else the Last-Modified date. Empty when the server promised
// neither; a weak ETag (W/) promises no identical bytes and does not count.
std::string ResumeValidator(std::string_view etag, std::string_view lastModified);

// "bytes FIRST-LAST/TOTAL" of a 206 answer; TOTAL is -1 for "*".
struct TContentRange {
    long long first = 0;
    long long total = -1;
};
std::optional<TContentRange> ParseContentRange(std::string_view value);
