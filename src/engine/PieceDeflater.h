#pragma once
#include "engine/DeflatePieces.h"

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

struct libdeflate_compressor;

// One piece read and deflated into memory, with what the archive needs of it.
struct TDeflatedPiece {
    TDeflatePiece piece;
    std::vector<unsigned char> data;  // raw deflate: no header, no checksum
    std::uint32_t crc = 0;            // CRC-32 of the bytes read
    std::uint64_t bytesRead = 0;      // fewer than the piece's length if the file shrank
    std::string error;                // why the file could not be read; empty when it could
};

// Reads and deflates pieces of files at the backup's compression. A whole
// file becomes a complete deflate stream; a part of a larger file continues
// the stream of the parts before it (their last 32 KiB as its dictionary) and
// ends on a byte boundary, so that the parts only need to be put one after the
// other. Keeps the compressors' state between pieces: one per thread.
class TPieceDeflater {
public:
    TPieceDeflater();
    ~TPieceDeflater();
    TPieceDeflater(const TPieceDeflater&) = delete;
    TPieceDeflater& operator=(const TPieceDeflater&) = delete;

    TDeflatedPiece Deflate(const std::wstring& file, const TDeflatePiece& piece);

private:
    void DeflateWhole(const unsigned char* input, std::size_t length, std::vector<unsigned char>& output);
    void DeflatePart(const unsigned char* dictionary, std::size_t dictionaryLength, std::size_t length, bool last,
                     std::vector<unsigned char>& output);

    libdeflate_compressor* FWhole;
    z_stream FPart{};
};
