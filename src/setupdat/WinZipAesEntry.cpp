#include "setupdat/WinZipAesEntry.h"

#include "setupdat/RawInflater.h"
#include "setupdat/WholeEntry.h"
#include "setupdat/WinZipAesCrypto.h"
#include "setupdat/WinZipAesKeysAhead.h"
#include "setupdat/ZipHandles.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace {
constexpr std::size_t kBlockSize = 16;
constexpr std::size_t kVerifierSize = 2;
constexpr std::size_t kCodeSize = 10;
// Large enough that the crypto library works on long runs of blocks, small
// enough to stay out of the way of the memory bound.
constexpr std::size_t kPieceSize = 256 * 1024;
static_assert(kPieceSize % kBlockSize == 0);

[[noreturn]] void Fail(int zipCode, const std::string& message)
{
    throw TZipEntryError(message, zipCode);
}

[[noreturn]] void FailChecksum(const std::string& entryName)
{
    Fail(ZIP_ER_CRC, "entry " + entryName + " fails its checksum: the password may be wrong or the entry damaged");
}

[[noreturn]] void FailDoesNotInflate(const std::string& entryName)
{
    Fail(ZIP_ER_COMPRESSED_DATA, "entry " + entryName + " is damaged: its compressed data does not inflate");
}

// AE-2 leaves the checksum zero, the authentication code standing in for it.
bool HasChecksum(const zip_stat_t& stat)
{
    return (stat.valid & ZIP_STAT_CRC) && stat.crc != 0;
}

// The plain bytes against what the central directory says of them.
void CheckPlain(const zip_stat_t& stat, const std::string& entryName, std::uint64_t size, std::uint32_t crc)
{
    if ((stat.valid & ZIP_STAT_SIZE) && size != stat.size) FailChecksum(entryName);
    if (HasChecksum(stat) && crc != stat.crc) FailChecksum(entryName);
}

std::size_t KeySize(zip_uint16_t encryptionMethod)
{
    switch (encryptionMethod) {
    case ZIP_EM_AES_128: return 16;
    case ZIP_EM_AES_192: return 24;
    default: return 32;
    }
}

// The entry's bytes as stored: salt, password verifier, encrypted data and
// authentication code. Read by count and never to the end, because libzip
// holds the end of a stored entry's raw bytes against the plain size and
// checksum.
class TRawEntry {
public:
    TRawEntry(zip_t* archive, zip_uint64_t index, const std::string& entryName)
        : FFile(zip_fopen_index(archive, index, ZIP_FL_ENCRYPTED)), FEntryName(entryName)
    {
        if (!FFile) FailWith(zip_get_error(archive));
    }

    void Read(void* data, std::size_t size)
    {
        const zip_int64_t read = zip_fread(FFile.get(), data, size);
        if (read < 0) FailWith(zip_file_get_error(FFile.get()));
        if (zip_uint64_t(read) != size)
            Fail(ZIP_ER_EOF, "cannot read entry " + FEntryName + ": " + ZipErrorText(ZIP_ER_EOF));
    }

private:
    [[noreturn]] void FailWith(zip_error_t* error) const
    {
        Fail(zip_error_code_zip(error), "cannot read entry " + FEntryName + ": " + zip_error_strerror(error));
    }

    TZipFile FFile;
    const std::string& FEntryName;
};

// WinZip's counter mode: the keystream is AES of a little-endian counter
// that starts at 1.
class TWinZipKeystream {
public:
    TWinZipKeystream(const std::uint8_t* key, std::size_t keySize) : FAes(key, keySize) {}

    // Every piece but the last is a whole number of blocks. A long one is
    // taken in slices, so that the keystream's buffer stays small.
    void Apply(std::uint8_t* data, std::size_t size)
    {
        for (std::size_t done = 0; done < size; done += kPieceSize)
            ApplySlice(data + done, std::min(size - done, kPieceSize));
    }

private:
    void ApplySlice(std::uint8_t* data, std::size_t size)
    {
        const std::size_t blocks = (size + kBlockSize - 1) / kBlockSize;
        if (FStream.size() < blocks * kBlockSize) FStream.resize(blocks * kBlockSize);
        for (std::size_t block = 0; block < blocks; ++block) {
            ++FCounter;
            for (std::size_t byte = 0; byte < kBlockSize; ++byte)
                FStream[block * kBlockSize + byte] = byte < sizeof FCounter ? std::uint8_t(FCounter >> (8 * byte)) : 0;
        }
        FAes.Encrypt(FStream.data(), FStream.data(), blocks * kBlockSize);
        for (std::size_t i = 0; i < size; ++i) data[i] ^= FStream[i];
    }

    TAesBlocks FAes;
    std::uint64_t FCounter = 0;
    std::vector<std::uint8_t> FStream;
};

// The plain data, stored or deflated, on its way to the sink, measured
// against what the central directory says of it.
class TPlainData {
public:
    TPlainData(const zip_stat_t& stat, const std::string& entryName, const TZipEntrySink& sink)
        : FStat(stat), FEntryName(entryName), FSink(sink), FInflater(entryName, FCounted)
    {
    }

    void Take(const std::uint8_t* data, std::size_t size)
    {
        const char* bytes = reinterpret_cast<const char*>(data);
        if (FStat.comp_method == ZIP_CM_STORE)
            FCounted(bytes, size);
        else if (FInflates)
            FInflates = FInflater.Feed(bytes, size);
    }

    // Called once the authentication code has passed, which makes damage the
    // only cause left.
    void Finish() const
    {
        if (FStat.comp_method == ZIP_CM_DEFLATE) {
            if (!FInflates) FailDoesNotInflate(FEntryName);
            if (!FInflater.Ended())
                Fail(ZIP_ER_COMPRESSED_DATA, "entry " + FEntryName + " is damaged: its compressed data ends early");
        }
        CheckPlain(FStat, FEntryName, FSize, std::uint32_t(FCrc));
    }

private:
    const zip_stat_t& FStat;
    const std::string& FEntryName;
    const TZipEntrySink& FSink;
    std::uint64_t FSize = 0;
    uLong FCrc = crc32(0, nullptr, 0);
    const TZipEntrySink FCounted = [this](const char* data, std::size_t size) {
        FSize += size;
        if (HasChecksum(FStat)) FCrc = crc32(FCrc, reinterpret_cast<const Bytef*>(data), uInt(size));
        FSink(data, size);
    };
    TRawInflater FInflater;
    bool FInflates = true;
};

// The plain bytes of a whole entry read at once, checked before the sink sees
// any of them; handed over piece by piece so that progress and a stop come as
// often as when streaming.
class TWholeEntry {
public:
    TWholeEntry(const zip_stat_t& stat, const std::string& entryName) : FStat(stat), FEntryName(entryName) {}

    static bool Fits(const zip_stat_t& stat, std::uint64_t dataSize)
    {
        return (stat.valid & ZIP_STAT_SIZE) && stat.size <= kWholeEntryLimit && dataSize <= kWholeEntryLimit;
    }

    // `data` is the decrypted data as stored; `codeMatches` is whether its authentication code passed.
    void Take(std::vector<std::uint8_t> data, bool codeMatches, const TZipEntrySink& sink) const
    {
        if (!codeMatches) FailChecksum(FEntryName);
        if (FStat.comp_method != ZIP_CM_STORE) data = Inflate(data);
        CheckPlain(FStat, FEntryName, data.size(),
                   HasChecksum(FStat) ? std::uint32_t(libdeflate_crc32(0, data.data(), data.size())) : 0);
        HandOverInPieces(data, sink);
    }

private:
    std::vector<std::uint8_t> Inflate(const std::vector<std::uint8_t>& packed) const
    {
        TWholeInflation inflation = InflateWhole(packed, std::size_t(FStat.size), FEntryName);
        switch (inflation.result) {
        case TWholeInflation::TResult::Inflated: return std::move(inflation.plain);
        // More bytes than the central directory says: the size is wrong.
        case TWholeInflation::TResult::LongerThanStated: FailChecksum(FEntryName);
        case TWholeInflation::TResult::DoesNotInflate: break;
        }
        FailDoesNotInflate(FEntryName);
    }

    const zip_stat_t& FStat;
    const std::string& FEntryName;
};
}

bool IsWinZipAes(zip_uint16_t encryptionMethod)
{
    return encryptionMethod == ZIP_EM_AES_128 || encryptionMethod == ZIP_EM_AES_192 ||
           encryptionMethod == ZIP_EM_AES_256;
}

std::size_t WinZipAesKeyMaterialSize(zip_uint16_t encryptionMethod)
{
    return 2 * KeySize(encryptionMethod) + kVerifierSize;
}

std::vector<std::uint8_t> ReadWinZipAesSalt(zip_t* archive, zip_uint64_t index, const zip_stat_t& stat,
                                            const std::string& entryName)
{
    std::vector<std::uint8_t> salt(KeySize(stat.encryption_method) / 2);
    TRawEntry(archive, index, entryName).Read(salt.data(), salt.size());
    return salt;
}

void ReadWinZipAesEntry(zip_t* archive, zip_uint64_t index, const zip_stat_t& stat, const std::string& entryName,
                        const std::string& password, const TZipEntrySink& sink, TWinZipAesKeysAhead* keysAhead)
{
    if (stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE)
        Fail(ZIP_ER_COMPNOTSUPP, "entry " + entryName + " uses compression method " +
                                     std::to_string(stat.comp_method) + ", which cannot be read together with AES");
    const std::size_t keySize = KeySize(stat.encryption_method);
    const std::size_t saltSize = keySize / 2;
    const std::size_t headerSize = saltSize + kVerifierSize;
    if (!(stat.valid & ZIP_STAT_COMP_SIZE) || stat.comp_size < headerSize + kCodeSize)
        FailDamagedEntry(entryName, true);

    TRawEntry raw(archive, index, entryName);
    std::array<std::uint8_t, 16 + kVerifierSize> header;
    raw.Read(header.data(), headerSize);
    const std::size_t materialSize = WinZipAesKeyMaterialSize(stat.encryption_method);
    std::optional<std::vector<std::uint8_t>> keys;
    if (keysAhead) keys = keysAhead->Take(index, header.data(), saltSize, materialSize);
    if (!keys) keys = DeriveWinZipAesKeys(password, header.data(), saltSize, materialSize);
    if (!std::equal(keys->end() - kVerifierSize, keys->end(), header.begin() + saltSize))
        Fail(ZIP_ER_WRONGPASSWD, "wrong password for entry " + entryName);

    TWinZipKeystream keystream(keys->data(), keySize);
    THmacSha1 authentication(keys->data() + keySize, keySize);
    const std::uint64_t dataSize = stat.comp_size - headerSize - kCodeSize;
    const auto codeMatches = [&] {
        std::array<std::uint8_t, kCodeSize> code;
        raw.Read(code.data(), code.size());
        const std::array<std::uint8_t, 20> expected = authentication.Finish();
        return std::equal(code.begin(), code.end(), expected.begin());
    };
    if (TWholeEntry::Fits(stat, dataSize)) {
        std::vector<std::uint8_t> packed(static_cast<std::size_t>(dataSize));
        raw.Read(packed.data(), packed.size());
        authentication.Update(packed.data(), packed.size());
        keystream.Apply(packed.data(), packed.size());
        TWholeEntry(stat, entryName).Take(std::move(packed), codeMatches(), sink);
        return;
    }

    TPlainData plain(stat, entryName, sink);
    // Not zeroed: every byte is read into before it is used.
    const std::size_t pieceSize = std::size_t(std::min<std::uint64_t>(dataSize, kPieceSize));
    const std::unique_ptr<std::uint8_t[]> piece = std::make_unique_for_overwrite<std::uint8_t[]>(pieceSize);
    for (std::uint64_t left = dataSize; left > 0;) {
        const std::size_t size = std::size_t(std::min<std::uint64_t>(left, pieceSize));
        raw.Read(piece.get(), size);
        authentication.Update(piece.get(), size);
        keystream.Apply(piece.get(), size);
        plain.Take(piece.get(), size);
        left -= size;
    }
    if (!codeMatches()) FailChecksum(entryName);
    plain.Finish();
}
