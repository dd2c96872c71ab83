// A package's entries as the copy and the recovery read them: of any file
// that libzip opens, an entry either fails with TZipEntryError or hands over
// exactly its stated size, with its stated checksum where the entry has one
// (AE-2 leaves it zero, the authentication code standing in for it).
#include "FuzzInput.h"

#include "setupdat/WinZipAesEntry.h"
#include "setupdat/ZipEntryReader.h"
#include "setupdat/ZipHandles.h"

#include <zlib.h>

#include <algorithm>

namespace {
// The packages' password in the seeds, so that encrypted entries get past the verifier.
constexpr const char* kPassword = "Norvik-Package-7";
// A stated size of gigabytes would take the fuzzer minutes to inflate.
constexpr std::uint64_t kMostBytes = 8 << 20;
constexpr zip_int64_t kMostEntries = 16;

struct TTooLarge {};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The installer's reader opens packages by their path.
    const std::filesystem::path& input = FuzzInputFile(FuzzBytes(data, size));
    int code = 0;
    const TZipHandle archive(zip_open(input.string().c_str(), ZIP_RDONLY, &code));
    if (!archive) return 0;
    const zip_int64_t entries = std::min(zip_get_num_entries(archive.get(), 0), kMostEntries);
    for (zip_int64_t index = 0; index < entries; ++index) {
        zip_stat_t stat;
        if (zip_stat_index(archive.get(), zip_uint64_t(index), 0, &stat) < 0) continue;
        std::uint64_t handedOver = 0;
        uLong crc = crc32(0, nullptr, 0);
        try {
            const std::uint64_t counted = ReadZipEntry(archive.get(), zip_uint64_t(index), kPassword,
                                                       [&](const char* bytes, std::size_t length) {
                                                           handedOver += length;
                                                           if (handedOver > kMostBytes) throw TTooLarge();
                                                           crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes),
                                                                       uInt(length));
                                                       });
            FUZZ_REQUIRE(counted == handedOver);
        } catch (const TZipEntryError&) {
            continue;
        } catch (const TTooLarge&) {
            continue;
        }
        FUZZ_REQUIRE(!(stat.valid & ZIP_STAT_SIZE) || handedOver == stat.size);
        const bool aes = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && IsWinZipAes(stat.encryption_method);
        FUZZ_REQUIRE(!(stat.valid & ZIP_STAT_CRC) || (aes && stat.crc == 0) || std::uint32_t(crc) == stat.crc);
    }
    return 0;
}
