/*
 * Inflates a complete deflate stream in one libdeflate call and passes plain bytes to a sink in
 * bounded chunks. InflateWhole reports bad data in its result instead of throwing.
 */
#include "setupdat/WholeEntry.h"

#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <memory>

namespace {
constexpr std::size_t kHandOverSize = 256 * 1024;
}

TWholeInflation InflateWhole(const std::vector<std::uint8_t>& packed, std::size_t statedSize,
                             const std::string& entryName)
{
    const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> decompressor(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    if (!decompressor) throw TZipEntryError("cannot start inflating " + entryName, ZIP_ER_MEMORY);
    TWholeInflation inflation{TWholeInflation::TResult::Inflated, std::vector<std::uint8_t>(statedSize)};
    std::size_t made = 0;
    switch (libdeflate_deflate_decompress(decompressor.get(), packed.data(), packed.size(), inflation.plain.data(),
                                          inflation.plain.size(), &made)) {
    // Because made is passed, a stream that ends early still succeeds, and the vector shrinks to
    // what was produced.
    case LIBDEFLATE_SUCCESS: inflation.plain.resize(made); break;
    // In both failure cases plain keeps its stated size, so result must be looked at before the
    // bytes.
    case LIBDEFLATE_INSUFFICIENT_SPACE: inflation.result = TWholeInflation::TResult::LongerThanStated; break;
    default: inflation.result = TWholeInflation::TResult::DoesNotInflate; break;
    }
    return inflation;
}

void HandOverInPieces(const std::vector<std::uint8_t>& plain, const TZipEntrySink& sink)
{
    // 600 KiB goes out as 256, 256 and 88 KiB; an empty vector never calls the sink.
    for (std::size_t done = 0; done < plain.size();) {
        const std::size_t size = std::min(plain.size() - done, kHandOverSize);
        sink(reinterpret_cast<const char*>(plain.data() + done), size);
        done += size;
    }
}
