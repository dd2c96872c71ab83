#pragma once
#include "engine/ZipWriter.h"

// The benchmarks pack with nobody watching and nobody stopping them.
class TQuietProgress : public TArchiveProgress {
public:
    void FileStarted(std::size_t, const TArchiveItem&) override {}
    void FileBytes(std::uint64_t, std::uint64_t) override {}
    bool StopRequested() override { return false; }
};
