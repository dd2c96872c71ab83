/*
 * Makes an archive lie about one entry while its layout stays as it was. The walk starts at the
 * end record, follows the central directory record by record to the wanted name, and from there
 * finds the local header. Each header's signature is checked before its fields are changed, and
 * one changed copy of the fields goes into both.
 */
#include "support/ZipEntryDamage.h"

#include "setupdat/LittleEndian.h"

#include <stdexcept>
#include <string_view>

namespace {
constexpr std::string_view kLocalHeader("PK\x03\x04", 4);
constexpr std::string_view kCentralHeader("PK\x01\x02", 4);
constexpr std::string_view kEndRecord("PK\x05\x06", 4);
constexpr std::uint32_t kZip64Marker = 0xFFFFFFFF;

// Lowest byte first: 0x0102 is stored as 02 01 00 00.
void Put(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = char(value >> (8 * i));
}

std::uint32_t Get(const std::string& bytes, std::size_t at, std::size_t width = 4)
{
    if (at + width > bytes.size()) throw std::runtime_error("the archive ends inside a header");
    return std::uint32_t(LittleEndian(bytes, at, width));
}

void Expect(const std::string& bytes, std::size_t at, std::string_view signature)
{
    if (bytes.compare(at, signature.size(), signature) != 0) throw std::runtime_error("no header where one belongs");
}

// The crc, compressed size and size follow each other in both headers, from offset 16 of a
// central record and 14 of a local header.
void PutFields(std::string& bytes, std::size_t at, const TEntryFields& fields)
{
    Put(bytes, at, fields.crc);
    Put(bytes, at + 4, fields.compressedSize);
    Put(bytes, at + 8, fields.size);
}
}

std::string WithDamagedEntry(std::string archive, const std::string& name, const TEntryFieldDamage& damage)
{
    // Searched from the back, since the end record closes the archive and the same four bytes may
    // occur earlier in the data.
    const std::size_t end = archive.rfind(kEndRecord);
    if (end == std::string::npos) throw std::runtime_error("no end record");
    std::size_t at = Get(archive, end + 16);
    for (std::uint32_t count = Get(archive, end + 10, 2); count > 0; --count) {
        Expect(archive, at, kCentralHeader);
        const std::size_t nameSize = Get(archive, at + 28, 2);
        // The name, extra field and comment follow the 46 fixed bytes: a name of 8 with neither of
        // the others makes a record of 54.
        const std::size_t recordSize = 46 + nameSize + Get(archive, at + 30, 2) + Get(archive, at + 32, 2);
        if (archive.compare(at + 46, nameSize, name) == 0 && nameSize == name.size()) {
            TEntryFields fields{Get(archive, at + 16), Get(archive, at + 20), Get(archive, at + 24)};
            const std::uint32_t local = Get(archive, at + 42);
            // The marker says that the real value lies in the ZIP64 extra field, which this walk
            // does not read.
            if (fields.compressedSize == kZip64Marker || fields.size == kZip64Marker || local == kZip64Marker)
                throw std::runtime_error("the entry is in ZIP64 form");
            Expect(archive, local, kLocalHeader);
            damage(fields);
            PutFields(archive, at + 16, fields);
            PutFields(archive, local + 14, fields);
            return archive;
        }
        at += recordSize;
    }
    throw std::runtime_error("no entry " + name);
}
