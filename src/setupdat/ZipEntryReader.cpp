#include "setupdat/ZipEntryReader.h"

#include "setupdat/WholeEntry.h"
#include "setupdat/WinZipAesEntry.h"
#include "setupdat/ZipHandles.h"

#include <libdeflate.h>

#include <array>
#include <vector>

namespace {
using TBuffer = std::array<char, 64 * 1024>;

[[noreturn]] void Fail(int zipCode, const std::string& message)
{
    throw TZipEntryError(message, zipCode);
}

[[noreturn]] void FailWith(zip_error_t* error, const std::string& entryName)
{
    const int code = zip_error_code_zip(error);
    switch (code) {
    case ZIP_ER_WRONGPASSWD: Fail(code, "wrong password for entry " + entryName);
    case ZIP_ER_CRC: Fail(code, "entry " + entryName + " fails its checksum: the password may be wrong or the entry damaged");
    default: Fail(code, "cannot read entry " + entryName + ": " + zip_error_strerror(error));
    }
}

// A wrong traditional password passes the one-byte check about once in 256
// tries; what it decrypts then is noise, which fails to inflate or fails the
// checksum at the end. Either way nobody can tell it from damage.
template <class TRead>
void ReadTraditionalEntry(const std::string& entryName, TRead read)
{
    try {
        read();
    } catch (const TZipEntryError& error) {
        if (error.ZipCode != ZIP_ER_ZLIB && error.ZipCode != ZIP_ER_COMPRESSED_DATA) throw;
        Fail(ZIP_ER_CRC, "entry " + entryName + " cannot be decrypted: the password may be wrong or the entry damaged");
    }
}

// What traditional encryption puts before the data.
constexpr zip_uint64_t kTraditionalHeaderSize = 12;

// Noise decrypted with a wrong password may inflate to any size, so for an
// encrypted entry the password is as likely a cause as damage.
[[noreturn]] void FailSize(const std::string& entryName, bool encrypted)
{
    if (encrypted)
        Fail(ZIP_ER_CRC, "entry " + entryName +
                             " does not unpack to its stated size: the password may be wrong or the entry damaged");
    Fail(ZIP_ER_INCONS, "entry " + entryName + " is damaged: it does not unpack to its stated size");
}

// libzip hands an entry without stored bytes over as nothing, before any
// decryption, inflation or check: it can only be an empty file.
void CheckEmptyEntry(const zip_stat_t& stat, const std::string& entryName)
{
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size != 0) FailSize(entryName, false);
    if ((stat.valid & ZIP_STAT_CRC) && stat.crc != 0)
        Fail(ZIP_ER_CRC, "entry " + entryName + " is damaged: it fails its checksum");
}

std::string EntryName(const zip_stat_t& stat, zip_uint64_t index)
{
    return (stat.valid & ZIP_STAT_NAME) ? stat.name : "number " + std::to_string(index + 1);
}

TZipFile OpenEntry(zip_t* archive, zip_uint64_t index, zip_flags_t flags, const std::string& entryName,
                   const std::string& password)
{
    TZipFile file(zip_fopen_index_encrypted(archive, index, flags, password.c_str()));
    if (!file) FailWith(zip_get_error(archive), entryName);
    return file;
}

// libzip inflates a deflated entry with zlib a few kilobytes at a time, each
// read from the archive on its own; read whole, an entry of the usual size
// takes about half the time. Larger entries stream through libzip.
bool ReadsWhole(const zip_stat_t& stat, bool encrypted)
{
    constexpr zip_uint64_t kNeeded = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD;
    return !encrypted && (stat.valid & kNeeded) == kNeeded && stat.comp_method == ZIP_CM_DEFLATE &&
           stat.size <= kWholeEntryLimit && stat.comp_size <= kWholeEntryLimit;
}

// The plain bytes are checked against the central directory before the sink
// sees any of them. The failures read as libzip's would.
void ReadWholeDeflatedEntry(zip_t* archive, zip_uint64_t index, const zip_stat_t& stat, const std::string& entryName,
                            const TZipEntrySink& sink)
{
    std::vector<std::uint8_t> packed(static_cast<std::size_t>(stat.comp_size));
    {
        TZipFile raw(zip_fopen_index(archive, index, ZIP_FL_COMPRESSED));
        if (!raw) FailWith(zip_get_error(archive), entryName);
        const zip_int64_t read = zip_fread(raw.get(), packed.data(), packed.size());
        if (read < 0) FailWith(zip_file_get_error(raw.get()), entryName);
        if (zip_uint64_t(read) != packed.size())
            Fail(ZIP_ER_EOF, "cannot read entry " + entryName + ": " + ZipErrorText(ZIP_ER_EOF));
    }
    const TWholeInflation inflation = InflateWhole(packed, std::size_t(stat.size), entryName);
    switch (inflation.result) {
    case TWholeInflation::TResult::Inflated: break;
    case TWholeInflation::TResult::LongerThanStated: FailSize(entryName, false);
    case TWholeInflation::TResult::DoesNotInflate:
        Fail(ZIP_ER_COMPRESSED_DATA, "cannot read entry " + entryName + ": " + ZipErrorText(ZIP_ER_COMPRESSED_DATA));
    }
    if (inflation.plain.size() != stat.size) FailSize(entryName, false);
    if (std::uint32_t(libdeflate_crc32(0, inflation.plain.data(), inflation.plain.size())) != stat.crc)
        Fail(ZIP_ER_CRC, "entry " + entryName + " fails its checksum: the password may be wrong or the entry damaged");
    HandOverInPieces(inflation.plain, sink);
}

template <class TConsume>
void ReadFile(zip_file_t* file, const std::string& entryName, TConsume consume)
{
    TBuffer buffer;
    for (;;) {
        const zip_int64_t read = zip_fread(file, buffer.data(), buffer.size());
        if (read < 0) FailWith(zip_file_get_error(file), entryName);
        if (read == 0) return;
        consume(buffer.data(), std::size_t(read));
    }
}
}

void FailDamagedEntry(const std::string& entryName, bool aes)
{
    Fail(ZIP_ER_INCONS, "entry " + entryName + " is damaged: it is shorter than its " +
                            (aes ? "salt, password verifier and authentication code" : "encryption header"));
}

std::string ZipErrorText(int zipCode)
{
    zip_error_t error;
    zip_error_init_with_code(&error, zipCode);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

std::uint64_t ReadZipEntry(zip_t* archive, zip_uint64_t index, const std::string& password,
                           const TZipEntrySink& sink, TWinZipAesKeysAhead* keysAhead)
{
    zip_stat_t stat;
    if (zip_stat_index(archive, index, 0, &stat) < 0) FailWith(zip_get_error(archive), EntryName({}, index));
    const std::string entryName = EntryName(stat, index);
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
        // libzip answers an empty password with "Invalid argument", which tells nobody what is wrong.
        if (password.empty()) Fail(ZIP_ER_NOPASSWD, "entry " + entryName + " is encrypted and no password was given");
        // libzip 1.7 leaks the archive's file when asked to open such an entry.
        if (!zip_encryption_method_supported(stat.encryption_method, 0))
            Fail(ZIP_ER_ENCRNOTSUPP, "entry " + entryName + " uses encryption method " +
                                         std::to_string(stat.encryption_method) + ", which cannot be read");
    }

    const bool encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
    const bool traditional = encrypted && stat.encryption_method == ZIP_EM_TRAD_PKWARE;
    const bool hasCompSize = stat.valid & ZIP_STAT_COMP_SIZE;
    if (traditional && hasCompSize && stat.comp_size < kTraditionalHeaderSize) FailDamagedEntry(entryName, false);
    if (!encrypted && hasCompSize && stat.comp_size == 0) {
        CheckEmptyEntry(stat, entryName);
        return 0;
    }

    // Counted as the bytes pass, so that a lying size costs no second look
    // and an entry that runs past it stops before it fills the disk.
    const bool hasSize = stat.valid & ZIP_STAT_SIZE;
    std::uint64_t count = 0;
    const TZipEntrySink counted = [&](const char* data, std::size_t size) {
        count += size;
        if (hasSize && count > stat.size) FailSize(entryName, encrypted);
        sink(data, size);
    };
    if (encrypted && IsWinZipAes(stat.encryption_method)) {
        ReadWinZipAesEntry(archive, index, stat, entryName, password, counted, keysAhead);
    } else if (ReadsWhole(stat, encrypted)) {
        ReadWholeDeflatedEntry(archive, index, stat, entryName, counted);
    } else {
        const auto readWhole = [&] {
            TZipFile file = OpenEntry(archive, index, 0, entryName, password);
            ReadFile(file.get(), entryName, counted);
        };
        if (traditional)
            ReadTraditionalEntry(entryName, readWhole);
        else
            readWhole();
    }
    if (hasSize && count != stat.size) FailSize(entryName, encrypted);
    return count;
}
