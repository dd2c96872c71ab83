#pragma once
#include "setupdat/ZipEntryReader.h"

#include <zip.h>

#include <cstdint>
#include <string>
#include <vector>

class TWinZipAesKeysAhead;

// Reads an entry encrypted with WinZip's AES (AE-1 or AE-2) from its raw
// bytes, once, decrypting many blocks per call into the crypto library:
// libzip 1.7 decrypts one block per call, reads stored entries twice and
// takes AE-2's empty checksum for a wrong one. The authentication code is
// checked when the data has been handed over, before this returns; on a
// mismatch it throws TZipEntryError with ZIP_ER_CRC, and the caller drops
// what it got. The keys come from `keysAhead` when it has them.
void ReadWinZipAesEntry(zip_t* archive, zip_uint64_t index, const zip_stat_t& stat, const std::string& entryName,
                        const std::string& password, const TZipEntrySink& sink,
                        TWinZipAesKeysAhead* keysAhead = nullptr);

bool IsWinZipAes(zip_uint16_t encryptionMethod);

// The bytes of key material an entry of this strength takes: the AES key, the
// authentication key and the password verifier.
std::size_t WinZipAesKeyMaterialSize(zip_uint16_t encryptionMethod);

// The salt at the head of the entry's bytes as stored; nothing is decrypted.
// Throws TZipEntryError when it cannot be read.
std::vector<std::uint8_t> ReadWinZipAesSalt(zip_t* archive, zip_uint64_t index, const zip_stat_t& stat,
                                            const std::string& entryName);
