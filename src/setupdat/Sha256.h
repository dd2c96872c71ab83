#pragma once
#include <sodium.h>

#include <cstddef>
#include <string>

// SHA-256 of bytes handed over in pieces.
class TSha256 {
public:
    TSha256();
    void Update(const void* data, std::size_t size);
    // Lower-case hexadecimal, 64 digits; the hash is spent afterwards.
    std::string HexDigest();

private:
    crypto_hash_sha256_state FState;
};
