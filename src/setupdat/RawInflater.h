#pragma once
#include "setupdat/ZipEntryReader.h"

#include <zlib.h>

#include <cstddef>
#include <string>

// Raw deflate data fed piece by piece, its output handed to the sink.
class TRawInflater {
public:
    TRawInflater(const std::string& entryName, const TZipEntrySink& sink);
    ~TRawInflater();
    TRawInflater(const TRawInflater&) = delete;
    TRawInflater& operator=(const TRawInflater&) = delete;

    // False when the data does not inflate. Data after the end of the stream is ignored.
    bool Feed(const char* data, std::size_t size);
    bool Ended() const { return FEnded; }

private:
    const TZipEntrySink& FSink;
    z_stream FStream{};
    bool FEnded = false;
};
