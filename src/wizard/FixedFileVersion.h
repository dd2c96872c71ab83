#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

// The fixed version (VS_FIXEDFILEINFO) of a Windows program file, read
// straight from its resource directory. The system's version functions map
// the whole file as a module first, which costs milliseconds on every
// keystroke in the folder field; this reads a few hundred bytes.

struct TFixedFileVersion {
    unsigned major = 0, minor = 0, release = 0, build = 0;
    bool operator==(const TFixedFileVersion&) const = default;
};

// Fills `buffer` with `size` bytes of the file from `offset`; false when the file has fewer.
using TReadFileAt = std::function<bool(std::uint64_t offset, void* buffer, std::size_t size)>;

// None when the file is no PE file or has no version resource with a fixed
// version. Whatever the bytes, it reads only within them.
std::optional<TFixedFileVersion> ReadFixedFileVersion(const TReadFileAt& readAt);
