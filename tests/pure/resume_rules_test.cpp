/*
 * Checks the rules for carrying on a download that broke off: how long to wait before the next
 * attempt and when to give up, what proves that the file is still the same, and where the server's
 * answer starts. TResumePlan counts from call to call, so the order of the breaks matters.
 */
#include "setupdat/ResumeRules.h"

#include <gtest/gtest.h>

#include <vector>

using std::chrono::milliseconds;

namespace {
// The pauses a plan gives for breaks that brought progress or not, until it gives up.
std::vector<long long> Pauses(TResumePlan plan, const std::vector<bool>& progress)
{
    // The plan is taken by value, so each call counts from the start and the caller's plan stays
    // unused.
    std::vector<long long> pauses;
    for (bool madeProgress : progress) {
        const auto pause = plan.NextPause(madeProgress);
        if (!pause) break;
        pauses.push_back(pause->count());
    }
    return pauses;
}
}

TEST(ResumePlan, DoublesThePauseWhileNothingNewArrivesAndStartsAgainAfterProgress)
{
    const TResumePlan plan({.inARow = 4, .inAll = 10, .firstPause = milliseconds{1000}}, std::chrono::seconds{60});
    EXPECT_EQ(Pauses(plan, {true, false, false, true, false}), (std::vector<long long>{1000, 2000, 4000, 1000, 2000}));
    // The break with progress takes the first of the four pauses, so three more follow and the
    // fifth call gives none.
    EXPECT_EQ(Pauses(plan, {true, false, false, false, false, false}), (std::vector<long long>{1000, 2000, 4000, 8000}))
        << "gives up after four in a row without progress";
    EXPECT_EQ(Pauses(plan, std::vector<bool>(20, true)).size(), 10u) << "and after ten in all";
}

TEST(ResumePlan, NeverPausesAsLongAsTheStallLimit)
{
    const TResumePlan plan({.inARow = 8, .inAll = 8, .firstPause = milliseconds{1000}}, std::chrono::seconds{6});
    // The third pause would be 4000 ms but is held at 3000, half of the 6-second limit.
    EXPECT_EQ(Pauses(plan, {true, false, false, false}), (std::vector<long long>{1000, 2000, 3000, 3000}));
}

TEST(ResumeValidator, IsAStrongETagElseTheLastModifiedDate)
{
    // A weak tag, marked W/, does not promise identical bytes, so it cannot vouch for joining two
    // parts and the date is taken instead.
    EXPECT_EQ(ResumeValidator("\"v1\"", "Mon, 01 Dec 2026 10:00:00 GMT"), "\"v1\"");
    EXPECT_EQ(ResumeValidator("W/\"v1\"", "Mon, 01 Dec 2026 10:00:00 GMT"), "Mon, 01 Dec 2026 10:00:00 GMT");
    EXPECT_EQ(ResumeValidator("W/\"v1\"", ""), "");
    EXPECT_EQ(ResumeValidator("", ""), "");
}

TEST(ContentRange, ReadsTheFirstByteAndTheTotal)
{
    const auto range = ParseContentRange("bytes 70000-299999/300000");
    ASSERT_TRUE(range);
    EXPECT_EQ(range->first, 70000);
    EXPECT_EQ(range->total, 300000);
    // A server may send "*" for a total it does not know, reported as -1.
    EXPECT_EQ(ParseContentRange("Bytes 5-9/*")->total, -1);
    // "bytes 5-9/9" fails because the last byte of nine has the number 8.
    for (const char* refused : {"", "bytes */300000", "bytes 9-5/300000", "bytes 5-9/9", "items 0-1/2", "bytes -1-5/9"})
        EXPECT_FALSE(ParseContentRange(refused)) << refused;
}
