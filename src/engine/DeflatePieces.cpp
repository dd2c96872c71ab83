/*
 * Splits files into pieces for compression, whole up to a limit and in fixed parts beyond it.
 */
#include "engine/DeflatePieces.h"

#include <algorithm>

std::vector<TDeflatePiece> CutIntoPieces(const std::vector<std::uint64_t>& fileSizes)
{
    std::vector<TDeflatePiece> pieces;
    for (std::size_t file = 0; file < fileSizes.size(); ++file) {
        const std::uint64_t size = fileSizes[file];
        // An empty file also comes here and gets one piece of length 0.
        if (size <= kWholeFileLimit) {
            pieces.push_back({file, 0, size, true});
            continue;
        }
        for (std::uint64_t offset = 0; offset < size; offset += kFilePartBytes) {
            // With 4 MiB and 1 byte, four full parts are followed by one of length 1, which alone
            // is marked last.
            const std::uint64_t length = std::min(kFilePartBytes, size - offset);
            pieces.push_back({file, offset, length, offset + length == size});
        }
    }
    return pieces;
}
