/*
 * Finds the version numbers of a PE file by following its headers to the resource directory,
 * through a caller's function that reads bytes at an offset. ReadHeaders must succeed first, as it
 * fills the section list and the resource range that later lookups use. FixedVersion then descends
 * by type, id and language to a data entry, reads the start of the version block it names and
 * checks it before taking the numbers. A failed read or check at any stage ends in no version.
 */
#include "wizard/FixedFileVersion.h"

#include <string_view>
#include <vector>

namespace {
constexpr std::uint32_t kPeSignature = 0x00004550;  // "PE\0\0"
constexpr std::uint16_t kPe32 = 0x10B, kPe32Plus = 0x20B;
constexpr std::uint32_t kResourceDirectoryIndex = 2;
constexpr unsigned kMaxSections = 96;  // the format's own limit
constexpr std::uint32_t kVersionType = 16;   // RT_VERSION
constexpr std::uint32_t kVersionInfoId = 1;  // VS_VERSION_INFO, the one resource the system reads
constexpr std::uint32_t kSubdirectory = 0x80000000;
constexpr std::uint32_t kFixedSignature = 0xFEEF04BD;
constexpr std::u16string_view kVersionKey = u"VS_VERSION_INFO";
// VS_VERSIONINFO: wLength, wValueLength, wType, the key with its terminator, padded to 4 bytes.
constexpr std::size_t kFixedInfoOffset = 40;
// Thirteen 32-bit fields. With the offset above, 40 + 52 = 92 bytes of the block are needed.
constexpr std::size_t kFixedInfoSize = 52;

using TBytes = std::vector<unsigned char>;

// Little-endian, so the bytes 4D 5A give 0x5A4D. Neither reader checks the range: callers must
// have read enough bytes first.
std::uint16_t U16(const TBytes& b, std::size_t at) { return std::uint16_t(b[at] | b[at + 1] << 8); }
std::uint32_t U32(const TBytes& b, std::size_t at) { return std::uint32_t(U16(b, at)) | std::uint32_t(U16(b, at + 2)) << 16; }

// Sizes and positions in memory and in the file are kept apart, because a section may be longer in
// memory than its data in the file.
struct TSection {
    std::uint32_t virtualAddress, virtualSize, rawSize, rawOffset;
};

class TPeFile {
public:
    explicit TPeFile(const TReadFileAt& readAt) : readAt_(readAt) {}

    std::optional<TFixedFileVersion> FixedVersion()
    {
        if (!ReadHeaders()) return std::nullopt;
        const std::optional<std::uint32_t> names = Subdirectory(0, kVersionType);
        if (!names) return std::nullopt;
        const std::optional<std::uint32_t> languages = Subdirectory(*names, kVersionInfoId);
        if (!languages) return std::nullopt;
        // The third level is the language; the first one listed is taken.
        const std::optional<std::uint32_t> dataEntry = Entry(*languages, std::nullopt);
        if (!dataEntry || (*dataEntry & kSubdirectory)) return std::nullopt;
        TBytes entry;
        if (!ReadResource(*dataEntry, 16, entry)) return std::nullopt;
        // The data entry holds an address relative to the image, not to the resource directory,
        // hence ReadRva here instead of ReadResource. Only the first 92 bytes are read, however
        // large the block is.
        const std::uint32_t blockRva = U32(entry, 0), blockSize = U32(entry, 4);
        TBytes block;
        if (blockSize < kFixedInfoOffset + kFixedInfoSize ||
            !ReadRva(blockRva, kFixedInfoOffset + kFixedInfoSize, block))
            return std::nullopt;
        return FixedInfo(block);
    }

private:
    bool Read(std::uint64_t offset, std::size_t size, TBytes& into) const
    {
        // After a failed read the buffer has the new size but no usable content, so callers must
        // leave on false.
        into.resize(size);
        return readAt_(offset, into.data(), size);
    }

    bool ReadHeaders()
    {
        TBytes dos, pe, optional, table;
        if (!Read(0, 64, dos) || dos[0] != 'M' || dos[1] != 'Z') return false;
        const std::uint32_t peAt = U32(dos, 0x3C);
        if (!Read(peAt, 24, pe) || U32(pe, 0) != kPeSignature) return false;
        const unsigned sectionCount = U16(pe, 6);
        const std::uint16_t optionalSize = U16(pe, 20);
        // The optional header follows the 4-byte signature and the 20-byte file header. The sum is
        // made in 64 bits so that a large peAt cannot wrap.
        if (sectionCount > kMaxSections || !Read(std::uint64_t(peAt) + 24, optionalSize, optional) || optionalSize < 2)
            return false;
        const std::uint16_t magic = U16(optional, 0);
        if (magic != kPe32 && magic != kPe32Plus) return false;
        // The 64-bit format has a longer header before the directories: the resource entry lies at
        // 96 + 16 = 112 in PE32 and at 112 + 16 = 128 in PE32+.
        const std::size_t countAt = magic == kPe32 ? 92 : 108, directoriesAt = countAt + 4;
        const std::size_t resourceAt = directoriesAt + kResourceDirectoryIndex * 8;
        if (optional.size() < resourceAt + 8 || U32(optional, countAt) <= kResourceDirectoryIndex) return false;
        resourceRva_ = U32(optional, resourceAt);
        resourceSize_ = U32(optional, resourceAt + 4);
        if (resourceRva_ == 0 || !Read(std::uint64_t(peAt) + 24 + optionalSize, sectionCount * 40, table)) return false;
        // The file stores the virtual size (at 8) before the virtual address (at 12), the reverse
        // of the order in TSection.
        for (unsigned i = 0; i < sectionCount; ++i)
            sections_.push_back({U32(table, i * 40 + 12), U32(table, i * 40 + 8), U32(table, i * 40 + 16),
                                 U32(table, i * 40 + 20)});
        return true;
    }

    // Reads `size` bytes at a relative virtual address, from the section that holds all of them in the file.
    bool ReadRva(std::uint32_t rva, std::size_t size, TBytes& into) const
    {
        for (const TSection& s : sections_) {
            if (rva < s.virtualAddress) continue;
            const std::uint64_t inSection = rva - s.virtualAddress;
            // A virtual size of zero falls back to the size in the file. For a section at address
            // 0x3000 with its data at 0x1800, address 0x3010 is read from 0x1810.
            const std::uint32_t extent = s.virtualSize ? s.virtualSize : s.rawSize;
            if (inSection < extent && inSection + size <= s.rawSize)
                return Read(std::uint64_t(s.rawOffset) + inSection, size, into);
        }
        return false;
    }

    bool ReadResource(std::uint32_t offset, std::size_t size, TBytes& into) const
    {
        // Offsets count from the start of the resource directory, and the whole range must lie
        // within its stated size.
        return std::uint64_t(offset) + size <= resourceSize_ && ReadRva(resourceRva_ + offset, size, into);
    }

    // The entry of the directory at `directory` (an offset in the resource
    // section) with the numeric `id`, or its first entry when no id is asked.
    std::optional<std::uint32_t> Entry(std::uint32_t directory, std::optional<std::uint32_t> id) const
    {
        TBytes header, entries;
        if (!ReadResource(directory, 16, header)) return std::nullopt;
        const unsigned named = U16(header, 12), total = named + U16(header, 14);
        // The addition cannot wrap, because the header just read proves that directory + 16 is
        // within the resource size.
        if (total == 0 || !ReadResource(directory + 16, total * 8, entries)) return std::nullopt;
        if (!id) return U32(entries, 4);
        // Named entries come first in a directory, so the search for a number starts after them.
        // Each entry is 8 bytes: the id, then the offset.
        for (unsigned i = named; i < total; ++i)
            if (U32(entries, i * 8) == *id) return U32(entries, i * 8 + 4);
        return std::nullopt;
    }

    std::optional<std::uint32_t> Subdirectory(std::uint32_t directory, std::uint32_t id) const
    {
        const std::optional<std::uint32_t> entry = Entry(directory, id);
        if (!entry || !(*entry & kSubdirectory)) return std::nullopt;
        // The high bit marks a subdirectory and is no part of the offset: 0x80000018 leads to
        // 0x18.
        return *entry & ~kSubdirectory;
    }

    // Needs the full 92 bytes in the block. The key, the stated value length and the signature
    // must all fit before the numbers are trusted.
    static std::optional<TFixedFileVersion> FixedInfo(const TBytes& block)
    {
        for (std::size_t i = 0; i < kVersionKey.size(); ++i)
            if (U16(block, 6 + 2 * i) != kVersionKey[i]) return std::nullopt;
        if (U16(block, 2) < kFixedInfoSize || U32(block, kFixedInfoOffset) != kFixedSignature) return std::nullopt;
        const std::uint32_t ms = U32(block, kFixedInfoOffset + 8), ls = U32(block, kFixedInfoOffset + 12);
        // Each 32-bit value packs two numbers: 0x00030001 and 0x0002002D give 3, 1, 2 and 45.
        return TFixedFileVersion{ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF};
    }

    // Only a reference, so the caller's function must outlive this object.
    const TReadFileAt& readAt_;
    std::vector<TSection> sections_;
    std::uint32_t resourceRva_ = 0, resourceSize_ = 0;
};
}

std::optional<TFixedFileVersion> ReadFixedFileVersion(const TReadFileAt& readAt)
{
    return TPeFile(readAt).FixedVersion();
}
