/*
 * Turns one piece of a file into raw deflate data, with the CRC and count of the bytes read.
 * Deflate loads the piece, preceded by its dictionary if it has one, into a single buffer and
 * hands that to libdeflate when the piece is the entire file, otherwise to zlib. Both compressors
 * are set up once and reused by each call, so calls on one object must not overlap. Read failures
 * come back in the result's error, not as exceptions.
 */
#include "engine/PieceDeflater.h"

#include "engine/BinaryFile.h"

#include <libdeflate.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {
// libdeflate's level that packs at least as tightly as zip -9 in well under
// half its time; the parts of large files, which libdeflate cannot continue
// from one buffer to the next, go through zlib.
constexpr int kLevel = 9;
constexpr std::size_t kDictionaryBytes = 32 * 1024;

std::string ReadError()
{
    return errno ? std::strerror(errno) : "read error";
}
}

TPieceDeflater::TPieceDeflater() : FWhole(libdeflate_alloc_compressor(kLevel))
{
    if (!FWhole) throw std::bad_alloc();
    if (deflateInit2(&FPart, kLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        // The destructor does not run when the constructor throws, so the compressor is freed
        // here.
        libdeflate_free_compressor(FWhole);
        throw std::bad_alloc();
    }
}

TPieceDeflater::~TPieceDeflater()
{
    deflateEnd(&FPart);
    libdeflate_free_compressor(FWhole);
}

TDeflatedPiece TPieceDeflater::Deflate(const std::wstring& file, const TDeflatePiece& piece)
{
    TDeflatedPiece result{piece};
    const bool whole = piece.offset == 0 && piece.lastOfFile;
    // At offset 10000 the dictionary is the 10000 bytes before the piece and reading starts at 0;
    // at offset 100000 it is 32768 bytes, read from 67232.
    const std::uint64_t dictionary = whole ? 0 : std::min<std::uint64_t>(piece.offset, kDictionaryBytes);
    // Cleared so that ReadError cannot report the errno of an earlier call.
    errno = 0;
    TBinaryFile source(file, TBinaryFile::TMode::Read);
    if (!source.IsOpen() || !source.Seek(piece.offset - dictionary)) {
        result.error = ReadError();
        return result;
    }
    std::vector<unsigned char> input(std::size_t(dictionary + piece.length));
    const std::size_t read = source.Read(reinterpret_cast<char*>(input.data()), input.size());
    if (source.Failed()) {
        result.error = ReadError();
        return result;
    }
    // A short read fills the dictionary first: with 32768 bytes of it, 40000 read leave 7232 for
    // the piece, and 20000 leave none.
    const std::size_t dictionaryRead = std::min<std::size_t>(read, std::size_t(dictionary));
    result.bytesRead = read - dictionaryRead;
    result.crc = std::uint32_t(crc32(0, input.data() + dictionaryRead, uInt(result.bytesRead)));
    if (whole)
        DeflateWhole(input.data(), read, result.data);
    else
        DeflatePart(input.data(), dictionaryRead, std::size_t(result.bytesRead), piece.lastOfFile, result.data);
    return result;
}

void TPieceDeflater::DeflateWhole(const unsigned char* input, std::size_t length, std::vector<unsigned char>& output)
{
    output.resize(libdeflate_deflate_compress_bound(FWhole, length));
    output.resize(libdeflate_deflate_compress(FWhole, input, length, output.data(), output.size()));
}

// The input follows its dictionary in the same buffer.
void TPieceDeflater::DeflatePart(const unsigned char* dictionary, std::size_t dictionaryLength, std::size_t length,
                                 bool last, std::vector<unsigned char>& output)
{
    deflateReset(&FPart);
    if (dictionaryLength) deflateSetDictionary(&FPart, dictionary, uInt(dictionaryLength));
    FPart.next_in = const_cast<unsigned char*>(dictionary + dictionaryLength);
    FPart.avail_in = uInt(length);
    output.resize(deflateBound(&FPart, uLong(length)) + 16);
    std::size_t written = 0;
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    for (;;) {
        FPart.next_out = output.data() + written;
        FPart.avail_out = uInt(output.size() - written);
        const int code = deflate(&FPart, flush);
        written = output.size() - FPart.avail_out;
        // A sync flush is complete once deflate leaves output room, a finish only at Z_STREAM_END.
        // Until then the buffer doubles and the next round continues at `written`.
        if (code == Z_STREAM_END || (!last && FPart.avail_out != 0)) break;
        if (code != Z_OK && code != Z_BUF_ERROR) throw std::runtime_error("deflate failed");
        output.resize(output.size() * 2);
    }
    output.resize(written);
}
