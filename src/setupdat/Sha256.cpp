/*
 * Computes SHA-256 over one of two paths, chosen once in the constructor and kept for the object's
 * life. The portable path lives wholly in FPortable; the other keeps the chaining state, the
 * unfinished block and the byte count in its own fields. Pieces may be cut anywhere, since whole
 * blocks are compressed at once and the rest waits in FBlock. HexDigest pads through the same
 * update, which changes the state.
 */
#include "setupdat/Sha256.h"

#include "setupdat/Sha256Instructions.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::uint32_t kInitialState[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                            0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

std::string Hex(const unsigned char* digest, std::size_t size)
{
    // The extra byte holds the terminating zero that sodium_bin2hex writes.
    char hex[2 * crypto_hash_sha256_BYTES + 1];
    sodium_bin2hex(hex, sizeof hex, digest, size);
    return hex;
}
}

// libsodium's SHA-256 has one implementation, which needs no sodium_init (see Minisign.cpp).
TSha256::TSha256() : FInstructions(Sha256InstructionsAvailable())
{
    if (FInstructions)
        std::copy(std::begin(kInitialState), std::end(kInitialState), FState);
    else
        crypto_hash_sha256_init(&FPortable);
}

void TSha256::Update(const void* data, std::size_t size)
{
    if (FInstructions)
        UpdateWithInstructions(static_cast<const std::uint8_t*>(data), size);
    else
        crypto_hash_sha256_update(&FPortable, static_cast<const unsigned char*>(data), size);
}

void TSha256::UpdateWithInstructions(const std::uint8_t* data, std::size_t size)
{
    FLength += size;
    if (FBuffered > 0) {
        // With 60 bytes waiting and 10 arriving, 4 complete the block and the last 6 end up in
        // FBlock.
        const std::size_t taken = std::min(size, sizeof FBlock - FBuffered);
        std::memcpy(FBlock + FBuffered, data, taken);
        FBuffered += taken;
        data += taken;
        size -= taken;
        if (FBuffered < sizeof FBlock) return;
        Sha256CompressWithInstructions(FState, FBlock, 1);
        FBuffered = 0;
    }
    const std::size_t blocks = size / sizeof FBlock;
    if (blocks > 0) Sha256CompressWithInstructions(FState, data, blocks);
    FBuffered = size % sizeof FBlock;
    std::memcpy(FBlock, data + blocks * sizeof FBlock, FBuffered);
}

std::string TSha256::HexDigest()
{
    unsigned char digest[crypto_hash_sha256_BYTES];
    if (!FInstructions) {
        crypto_hash_sha256_final(&FPortable, digest);
        return Hex(digest, sizeof digest);
    }
    // The padding: a one bit, zeros up to 8 bytes before a block's end, the length in bits.
    const std::uint64_t bits = FLength * 8;
    std::uint8_t padding[72] = {0x80};
    // The count includes the 0x80 byte. With 3 bytes waiting it is 53, and 3 + 53 + 8 fill one
    // block; with 60 it is also 60, filling two. The longest case, 56 waiting, gives 64 + 8, the
    // array's 72. The bit length is taken beforehand because the padding's own update raises
    // FLength.
    const std::size_t zeros = (FBuffered < 56 ? 56 : 120) - FBuffered;
    for (int i = 0; i < 8; ++i) padding[zeros + i] = std::uint8_t(bits >> (56 - 8 * i));
    UpdateWithInstructions(padding, zeros + 8);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j) digest[4 * i + j] = std::uint8_t(FState[i] >> (24 - 8 * j));
    return Hex(digest, sizeof digest);
}
