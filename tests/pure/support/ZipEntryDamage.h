#pragma once
#include <cstdint>
#include <functional>
#include <string>

// The fields of an entry that a faulty writer or a damaged medium can make lie.
struct TEntryFields {
    std::uint32_t crc = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t size = 0;
};

using TEntryFieldDamage = std::function<void(TEntryFields&)>;

// The archive's bytes with the fields of the entry named `name` changed by
// `damage`, in its local header and its central directory record alike, so
// that a reader believing either sees the same lie. The data stays where it
// was. Throws std::runtime_error when the archive has no such entry or holds
// it in ZIP64 form.
std::string WithDamagedEntry(std::string archive, const std::string& name, const TEntryFieldDamage& damage);
