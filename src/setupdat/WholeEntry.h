#pragma once
#include "setupdat/ZipEntryReader.h"

#include <cstdint>
#include <string>
#include <vector>

// Entries up to this size, packed and plain, are read whole and inflated by
// libdeflate in one call, about twice as fast as zlib's streaming inflate;
// larger ones stream in pieces to keep memory bounded.
constexpr std::uint64_t kWholeEntryLimit = 4 << 20;

// What inflating a whole raw deflate stream came to; `plain` holds what it
// made, fewer bytes than stated when the stream ends early.
struct TWholeInflation {
    enum class TResult { Inflated, LongerThanStated, DoesNotInflate } result;
    std::vector<std::uint8_t> plain;
};

// Inflates the stream into at most `statedSize` bytes; throws TZipEntryError
// (ZIP_ER_MEMORY) when libdeflate cannot start, naming the entry.
TWholeInflation InflateWhole(const std::vector<std::uint8_t>& packed, std::size_t statedSize,
                             const std::string& entryName);

// Hands the checked plain bytes over piece by piece, so that progress and a
// stop come as often as when streaming.
void HandOverInPieces(const std::vector<std::uint8_t>& plain, const TZipEntrySink& sink);
