#pragma once
#include <sodium.h>

#include <cstddef>
#include <cstdint>
#include <string>

// SHA-256 of bytes handed over in pieces: on the processor's SHA instructions
// where it has them, else libsodium's portable code.
class TSha256 {
public:
    TSha256();
    void Update(const void* data, std::size_t size);
    // Lower-case hexadecimal, 64 digits; the hash is spent afterwards.
    std::string HexDigest();

private:
    void UpdateWithInstructions(const std::uint8_t* data, std::size_t size);

    bool FInstructions;
    crypto_hash_sha256_state FPortable;
    std::uint32_t FState[8];
    std::uint8_t FBlock[64];
    std::size_t FBuffered = 0;
    std::uint64_t FLength = 0;
};
