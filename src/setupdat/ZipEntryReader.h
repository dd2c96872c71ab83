#pragma once
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

class TWinZipAesKeysAhead;

// Why an entry could not be read, in English and naming the entry. ZipCode is
// libzip's code (ZIP_ER_…): ZIP_ER_WRONGPASSWD or ZIP_ER_NOPASSWD for a wrong
// or missing password, ZIP_ER_CRC for data that fails its checksum or
// authentication code (damage, or a wrong password that passed the quick
// check), anything else for other damage.
class TZipEntryError : public std::runtime_error {
public:
    TZipEntryError(const std::string& message, int zipCode) : std::runtime_error(message), ZipCode(zipCode) {}
    int ZipCode;
};

// Throws TZipEntryError (ZIP_ER_INCONS) for an encrypted entry whose stored
// bytes cannot even hold what its encryption puts around the data.
[[noreturn]] void FailDamagedEntry(const std::string& entryName, bool aes);

// libzip's own text for one of its codes.
std::string ZipErrorText(int zipCode);

// Receives the plain bytes of an entry piece by piece, in order. It may throw
// to stop the reading; the exception passes through unchanged.
using TZipEntrySink = std::function<void(const char* data, std::size_t size)>;

// Reads entry `index` of an open archive to its end, decrypted with the
// password (traditional PKWARE or AES; an unencrypted entry is read as it is)
// and decompressed, and hands the bytes to the sink. Returns how many bytes
// it handed over.
//
// The bytes are verified only as the end of the entry is reached: a checksum
// or authentication failure throws after the sink has had (part of) the data,
// so a caller that keeps the data must drop it when this throws.
//
// Whatever its method and encryption, an entry that does not unpack to its
// stated size or fails its checksum throws, an encrypted one too short for
// its encryption's header before the password is tried.
//
// Throws TZipEntryError for anything wrong with the entry. The keys of an AES
// entry come from `keysAhead` when it has them.
std::uint64_t ReadZipEntry(zip_t* archive, zip_uint64_t index, const std::string& password,
                           const TZipEntrySink& sink, TWinZipAesKeysAhead* keysAhead = nullptr);
