#pragma once
#include <cstdint>
#include <string>
#include <vector>

// An entry's name as the archive's central directory stores it, with what
// tells how to read it. libzip's own names cannot serve: it swaps in the
// Unicode path field's name by a rule of its own and keeps no trace of the
// bytes it replaced.
struct TStoredEntryName {
    std::string bytes;        // in no particular encoding
    std::uint16_t flags = 0;  // the general purpose bits
    std::uint8_t host = 0;    // the high byte of "version made by"
    std::string extraFields;  // the central directory's, as stored
};

// The stored names of the `count` entries (as many as libzip found) in
// central directory order, which is libzip's order of indices. The directory
// is the one of the last end record whose directory holds that many entries.
// Throws std::runtime_error when no end record does.
std::vector<TStoredEntryName> ReadStoredEntryNames(const std::wstring& archive, std::uint64_t count);
