/*
 * Inflates deflate data through one zlib stream that lives as long as the object, so a piece may
 * end anywhere in the data. Output goes to the sink in blocks of at most 64 KiB; the sink is held
 * by reference and must outlive the object.
 */
#include "setupdat/RawInflater.h"

#include <array>

TRawInflater::TRawInflater(const std::string& entryName, const TZipEntrySink& sink) : FSink(sink)
{
    // Negative window bits make zlib expect bare deflate data, without a zlib or gzip header.
    if (inflateInit2(&FStream, -MAX_WBITS) != Z_OK)
        throw TZipEntryError("cannot start inflating " + entryName, ZIP_ER_MEMORY);
}

TRawInflater::~TRawInflater()
{
    inflateEnd(&FStream);
}

// Goes on while the output fills the buffer, since zlib may hold output back
// with all input taken.
bool TRawInflater::Feed(const char* data, std::size_t size)
{
    if (FEnded) return true;
    FStream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    FStream.avail_in = uInt(size);
    std::array<char, 64 * 1024> out;
    do {
        FStream.next_out = reinterpret_cast<Bytef*>(out.data());
        FStream.avail_out = uInt(out.size());
        const int status = inflate(&FStream, Z_NO_FLUSH);
        // Not a failure: zlib can do nothing more without new input, as when the previous round
        // filled the buffer exactly.
        if (status == Z_BUF_ERROR) return true;
        if (status != Z_OK && status != Z_STREAM_END) return false;
        FEnded = status == Z_STREAM_END;
        if (const std::size_t made = out.size() - FStream.avail_out; made > 0) FSink(out.data(), made);
    } while (!FEnded && (FStream.avail_in > 0 || FStream.avail_out == 0));
    return true;
}
