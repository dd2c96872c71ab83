#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// The unsigned number of `width` bytes (at most 8) at `at`, least significant
// first, as the ZIP format stores its numbers. The caller checks the bounds.
inline std::uint64_t LittleEndian(std::string_view bytes, std::size_t at, std::size_t width)
{
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}
