#include "base/UnicodeConvert.h"
#include "setupdat/SetupDat.h"
#include "support/DescribeSetupDat.h"
#include "support/HeapPeak.h"
#include "support/HostileFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;

struct HostileCase {
    const char* fixture;
    const char* cause;
    std::size_t heapBound;
};

constexpr std::size_t MiB(std::size_t count) { return count << 20; }

class HostileSetupDatTest : public testing::TestWithParam<HostileCase> {};

// A few hundred KB that unpack to hundreds of MB, or more elements or text
// than any description has: the load fails as a damaged description does,
// long before the 32-bit program could run out of address space.
TEST_P(HostileSetupDatTest, FailsLikeAnyBadDescriptionWithBoundedMemory)
{
    TSetupDat setupDat(FixtureHooks());

    TOutcome outcome;
    const auto heap = PeakHeapGrowth([&] { outcome = setupDat.ReadSetupDat(HostileFixture(GetParam().fixture)); });

    EXPECT_FALSE(outcome);
    EXPECT_FALSE(setupDat.LoadedSetupDat);
    EXPECT_THAT(outcome.Cause, HasSubstr(WideFromUtf8(GetParam().cause)));
    if (heap) {
        EXPECT_LT(*heap, GetParam().heapBound);
    }
}

INSTANTIATE_TEST_SUITE_P(Hostile, HostileSetupDatTest, testing::Values(
    HostileCase{"element-bomb.dat", "entry setup.dat is larger than 2 MiB", MiB(8)},
    HostileCase{"text-bomb.dat", "entry setup.dat is larger than 2 MiB", MiB(8)},
    // The tree of 100,000 empty elements under one parent.
    HostileCase{"many-elements.dat", "the document has more than 100000 elements", MiB(32)},
    HostileCase{"long-text.dat", "the text of element InstallDir is longer than 64 KiB", MiB(8)}),
    [](const auto& info) {
        std::string name = info.param.fixture;
        std::erase_if(name, [](char c) { return c == '-' || c == '.'; });
        return name;
    });
