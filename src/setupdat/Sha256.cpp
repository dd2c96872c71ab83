#include "setupdat/Sha256.h"

// One implementation, which needs no sodium_init (see Minisign.cpp).
TSha256::TSha256()
{
    crypto_hash_sha256_init(&FState);
}

void TSha256::Update(const void* data, std::size_t size)
{
    crypto_hash_sha256_update(&FState, static_cast<const unsigned char*>(data), size);
}

std::string TSha256::HexDigest()
{
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&FState, digest);
    char hex[2 * sizeof digest + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}
