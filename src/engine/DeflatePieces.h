#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The work the compressing threads share out: every file is one piece, but a
// file too large to be held in memory at once is cut into parts whose deflated
// forms, one after the other, make the file's single deflate stream.
struct TDeflatePiece {
    std::size_t file = 0;  // index into the list of files
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    bool lastOfFile = true;
};

// Files up to this size are read and deflated whole, with the stronger
// whole-buffer compressor.
constexpr std::uint64_t kWholeFileLimit = 4 * 1024 * 1024;
// The size of the parts of larger files.
constexpr std::uint64_t kFilePartBytes = 1024 * 1024;

// The pieces of files of the given sizes, in the order of the files and of
// their bytes.
std::vector<TDeflatePiece> CutIntoPieces(const std::vector<std::uint64_t>& fileSizes);
