/*
 * Reads the raw entry names out of a ZIP archive's central directory, independently of libzip.
 * ReadStoredEntryNames loads the end of the file and searches it backwards for end records;
 * PlaceOf turns each candidate into the directory's position, going through the ZIP64 records when
 * needed, and Walk cuts the loaded directory into names. A candidate that fails at any of these
 * steps is passed over for an earlier one, and only when none is left does the read throw.
 */
#include "setupdat/ZipCentralDirectory.h"

#include "base/UnicodeConvert.h"
#include "setupdat/LittleEndian.h"
#include "setupdat/LocalFile.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace {
// The end record's fixed part; a comment of up to 65535 bytes may follow it, so the record starts
// within the last 65557 bytes of the file.
constexpr std::size_t EndRecordSize = 22;
constexpr std::size_t LongestComment = 0xFFFF;
constexpr std::size_t Zip64LocatorSize = 20;
constexpr std::size_t Zip64EndRecordSize = 56;
constexpr std::size_t DirectoryRecordSize = 46;

// False, rather than a read past the end, when fewer than four bytes remain at that place.
bool HasSignature(std::string_view bytes, std::size_t at, std::uint32_t signature)
{
    return at + 4 <= bytes.size() && LittleEndian(bytes, at, 4) == signature;
}

class TArchiveFile {
public:
    explicit TArchiveFile(const std::wstring& path) : FFile(OpenLocalFile(path))
    {
        const std::optional<std::uint64_t> size = FFile ? LocalFileSize(FFile.get()) : std::nullopt;
        if (!size) throw std::runtime_error("Cannot open the archive " + Utf8FromWide(path));
        FSize = *size;
    }

    std::uint64_t Size() const { return FSize; }

    // Exactly `size` bytes from `offset`, or nothing when the file is shorter.
    std::optional<std::string> Read(std::uint64_t offset, std::uint64_t size)
    {
        // The offset is tested first so that the subtraction cannot wrap. With 100 bytes in the
        // file, offset 90 and size 20 fail because 20 exceeds the remaining 10. It also keeps a
        // made-up size from being allocated below.
        if (offset > FSize || size > FSize - offset) return std::nullopt;
        std::string bytes(std::size_t(size), '\0');
        if (!SeekLocalFile(FFile.get(), offset) ||
            std::fread(bytes.data(), 1, bytes.size(), FFile.get()) != bytes.size())
            return std::nullopt;
        return bytes;
    }

private:
    struct TCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, TCloser> FFile;
    std::uint64_t FSize = 0;
};

struct TDirectoryPlace {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint64_t entries = 0;
};

// Where the end record at `at` (an offset in the file) puts the directory;
// its ZIP64 counterpart's numbers where it defers to one.
std::optional<TDirectoryPlace> PlaceOf(TArchiveFile& file, std::string_view end, std::uint64_t at)
{
    TDirectoryPlace place{LittleEndian(end, 16, 4), LittleEndian(end, 12, 4), LittleEndian(end, 10, 2)};
    // One field filled with ones is enough to send the reader to the ZIP64 record, and then all
    // three numbers are taken from there.
    if (place.offset != 0xFFFFFFFF && place.size != 0xFFFFFFFF && place.entries != 0xFFFF) return place;
    // The locator lies directly before the end record; without room for it the subtraction below
    // would wrap.
    if (at < Zip64LocatorSize) return std::nullopt;
    const auto locator = file.Read(at - Zip64LocatorSize, Zip64LocatorSize);
    if (!locator || !HasSignature(*locator, 0, 0x07064b50)) return std::nullopt;
    const auto end64 = file.Read(LittleEndian(*locator, 8, 8), Zip64EndRecordSize);
    if (!end64 || !HasSignature(*end64, 0, 0x06064b50)) return std::nullopt;
    return TDirectoryPlace{LittleEndian(*end64, 48, 8), LittleEndian(*end64, 40, 8), LittleEndian(*end64, 32, 8)};
}

// Steps through exactly `count` records and ignores bytes after them; one record without its
// signature or running past the end rejects the whole directory.
std::optional<std::vector<TStoredEntryName>> Walk(std::string_view directory, std::uint64_t count)
{
    std::vector<TStoredEntryName> names;
    std::size_t at = 0;
    while (names.size() < count) {
        if (at + DirectoryRecordSize > directory.size() || !HasSignature(directory, at, 0x02014b50))
            return std::nullopt;
        const std::size_t nameLength = LittleEndian(directory, at + 28, 2);
        const std::size_t extraLength = LittleEndian(directory, at + 30, 2);
        const std::size_t commentLength = LittleEndian(directory, at + 32, 2);
        // The three variable parts follow the fixed 46 bytes in this order, so a record with an
        // 8-byte name and nothing else puts the next one 54 bytes on.
        const std::size_t next = at + DirectoryRecordSize + nameLength + extraLength + commentLength;
        if (next > directory.size()) return std::nullopt;
        TStoredEntryName name;
        name.host = std::uint8_t(LittleEndian(directory, at + 5, 1));
        name.flags = std::uint16_t(LittleEndian(directory, at + 8, 2));
        name.bytes = directory.substr(at + DirectoryRecordSize, nameLength);
        name.extraFields = directory.substr(at + DirectoryRecordSize + nameLength, extraLength);
        names.push_back(std::move(name));
        at = next;
    }
    return names;
}
}

std::vector<TStoredEntryName> ReadStoredEntryNames(const std::wstring& archive, std::uint64_t count)
{
    TArchiveFile file(archive);
    const std::uint64_t tailSize = std::min<std::uint64_t>(file.Size(), EndRecordSize + LongestComment);
    const std::uint64_t tailStart = file.Size() - tailSize;
    const std::optional<std::string> tail = file.Read(tailStart, tailSize);
    if (tail && tail->size() >= EndRecordSize) {
        // The index is tested before it is decremented, so the body sees size - 22 down to 0 and
        // the unsigned value never wraps inside it; a 22-byte tail is tried once, at 0.
        for (std::size_t at = tail->size() - EndRecordSize + 1; at-- > 0;) {
            if (!HasSignature(*tail, at, 0x06054b50)) continue;
            // PlaceOf needs an offset in the file, not in the tail: for a 100000-byte file the
            // tail starts at 34443, and a record at 65535 in it is at 99978.
            const auto place = PlaceOf(file, std::string_view(*tail).substr(at, EndRecordSize), tailStart + at);
            // The signature's bytes may also turn up by chance, for instance in the comment, so a
            // mismatch moves on instead of failing.
            if (!place || place->entries != count) continue;
            const auto directory = file.Read(place->offset, place->size);
            if (!directory) continue;
            if (auto names = Walk(*directory, count)) return std::move(*names);
        }
    }
    throw std::runtime_error("Cannot read the entry names of the archive " + Utf8FromWide(archive));
}
