/*
 * Builds small program files in memory and checks which of them yield a version through
 * ReadFixedFileVersion. ProgramImage writes the headers, the resource directories and the version
 * block, VersionOf gives the reader access to the bytes through a callback, and the tests compare
 * the answer with kVersion or with no version at all. The tests share nothing but that constant,
 * so their order does not matter.
 */
#include "wizard/FixedFileVersion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
using TImage = std::vector<unsigned char>;

void Put16(TImage& image, std::size_t at, std::uint16_t value)
{
    image[at] = value & 0xFF;
    image[at + 1] = value >> 8;
}

// The low half goes first, which together with Put16 gives the little-endian order of the format:
// 0x1058 is stored as 58 10 00 00.
void Put32(TImage& image, std::size_t at, std::uint32_t value)
{
    Put16(image, at, value & 0xFFFF);
    Put16(image, at + 2, value >> 16);
}

// The defaults describe a file whose version can be read, so a test that sets one field knows what
// caused a different answer.
struct TImageShape {
    bool pe32Plus = true;
    std::uint32_t resourceType = 16;  // RT_VERSION
    std::uint32_t resourceId = 1;     // VS_VERSION_INFO
    std::uint32_t signature = 0xFEEF04BD;
};

// The smallest program file the reader has to understand: headers, one
// section ".rsrc" whose three directory levels lead to a VS_VERSIONINFO
// block of the version 3.1.2.45.
TImage ProgramImage(const TImageShape& shape = {})
{
    constexpr std::size_t peAt = 64, sectionRaw = 0x200;
    constexpr std::uint32_t sectionRva = 0x1000, blockAt = 0x58, blockSize = 92, resourceSize = blockAt + blockSize;
    // The optional header is 112 or 96 bytes of fixed fields followed by 16 data directories of 8
    // bytes: 112 + 128 = 240, 96 + 128 = 224.
    const std::uint16_t optionalSize = shape.pe32Plus ? 240 : 224;
    const std::size_t optionalAt = peAt + 24, directoriesAt = optionalAt + (shape.pe32Plus ? 112 : 96);
    TImage image(sectionRaw + resourceSize);
    image[0] = 'M', image[1] = 'Z';
    Put32(image, 0x3C, peAt);
    std::memcpy(&image[peAt], "PE\0\0", 4);
    Put16(image, peAt + 4, shape.pe32Plus ? 0x8664 : 0x14C);
    Put16(image, peAt + 6, 1);
    Put16(image, peAt + 20, optionalSize);
    Put16(image, optionalAt, shape.pe32Plus ? 0x20B : 0x10B);
    Put32(image, directoriesAt - 4, 16);
    // The resource directory has index 2 in the table. Its address is the one given in memory,
    // which the section header below ties to the file offset sectionRaw.
    Put32(image, directoriesAt + 2 * 8, sectionRva);
    Put32(image, directoriesAt + 2 * 8 + 4, resourceSize);
    const std::size_t section = optionalAt + optionalSize;
    std::memcpy(&image[section], ".rsrc", 5);
    Put32(image, section + 8, resourceSize);
    Put32(image, section + 12, sectionRva);
    Put32(image, section + 16, resourceSize);
    Put32(image, section + 20, sectionRaw);

    // Type, name and language directories of one entry each, then the data entry.
    const auto directory = [&](std::uint32_t at, std::uint32_t id, std::uint32_t target) {
        // A directory is a 16-byte header, whose last two bytes count the entries with a numeric
        // id, and then 8 bytes for each entry. One entry makes 24 bytes, hence the steps 0x00,
        // 0x18, 0x30 and 0x48.
        Put16(image, sectionRaw + at + 14, 1);
        Put32(image, sectionRaw + at + 16, id);
        Put32(image, sectionRaw + at + 20, target);
    };
    // The high bit marks a target that is another directory. The language entry lacks it, so its
    // target 0x48 is the data entry.
    directory(0x00, shape.resourceType, 0x80000000 | 0x18);
    directory(0x18, shape.resourceId, 0x80000000 | 0x30);
    directory(0x30, 0x405, 0x48);
    // Unlike the directory targets, which count from the start of the resources, the data entry
    // holds a memory address: 0x1000 + 0x58 = 0x1058, found in the file at 0x200 + 0x58 = 0x258.
    Put32(image, sectionRaw + 0x48, sectionRva + blockAt);
    Put32(image, sectionRaw + 0x48 + 4, blockSize);

    const std::size_t block = sectionRaw + blockAt;
    Put16(image, block, blockSize);
    Put16(image, block + 2, 52);
    const std::u16string key = u"VS_VERSION_INFO";
    for (std::size_t i = 0; i < key.size(); ++i) Put16(image, block + 6 + 2 * i, key[i]);
    // The 6 bytes of lengths and type, the 15 characters of the key and its closing zero end at
    // 38, and alignment to four bytes moves the fixed data to 40. Its 52 bytes end at 92, the
    // blockSize.
    Put32(image, block + 40, shape.signature);
    Put32(image, block + 44, 0x10000);
    Put32(image, block + 48, 3 << 16 | 1);
    Put32(image, block + 52, 2 << 16 | 45);
    return image;
}

std::optional<TFixedFileVersion> VersionOf(const TImage& image)
{
    return ReadFixedFileVersion([&image](std::uint64_t offset, void* buffer, std::size_t size) {
        // The offset is tested first so that the subtraction cannot wrap around. An empty image
        // then refuses any read of at least one byte.
        if (offset > image.size() || size > image.size() - offset) return false;
        if (size) std::memcpy(buffer, image.data() + offset, size);
        return true;
    });
}

const TFixedFileVersion kVersion{3, 1, 2, 45};

TEST(FixedFileVersion, ReadsTheFixedVersionOfBothKindsOfProgramFile)
{
    EXPECT_EQ(VersionOf(ProgramImage({.pe32Plus = true})), kVersion);
    EXPECT_EQ(VersionOf(ProgramImage({.pe32Plus = false})), kVersion);
}

TEST(FixedFileVersion, FindsNoneWithoutAVersionResource)
{
    EXPECT_EQ(VersionOf(ProgramImage({.resourceType = 14})), std::nullopt);  // only an icon group
    EXPECT_EQ(VersionOf(ProgramImage({.resourceId = 2})), std::nullopt);     // not the resource the system reads
    EXPECT_EQ(VersionOf(ProgramImage({.signature = 0xFEEF04BC})), std::nullopt);
    EXPECT_EQ(VersionOf(TImage{'M', 'Z'}), std::nullopt);
    EXPECT_EQ(VersionOf(TImage(4096, 0)), std::nullopt);
}

// The version block ends with the last byte of the image, so even a file one byte short must give
// no version. The loop stops before the full size, which would give one.
TEST(FixedFileVersion, FindsNoneInAnyShortenedFile)
{
    const TImage image = ProgramImage();
    for (std::size_t size = 0; size < image.size(); ++size)
        EXPECT_EQ(VersionOf(TImage(image.begin(), image.begin() + std::ptrdiff_t(size))), std::nullopt) << size;
}

// Damaged files: whatever a byte says, the reader stays within the file (the
// sanitizers watch) and either finds a version or none.
TEST(FixedFileVersion, ReadsOnlyWithinADamagedFile)
{
    for (const bool pe32Plus : {true, false}) {
        const TImage image = ProgramImage({.pe32Plus = pe32Plus});
        for (std::size_t at = 0; at < image.size(); ++at) {
            for (const unsigned char value : {0x00, 0x7F, 0x80, 0xFF}) {
                // A fresh copy for each value keeps the damage to a single byte. The result is not
                // compared, because a changed byte may leave a readable version, the same or
                // another.
                TImage damaged = image;
                damaged[at] = value;
                VersionOf(damaged);
            }
        }
    }
}

} // namespace
