// The key derivation needs SHA-1's compression function, which only the
// low-level interface that OpenSSL 3 deprecates hands out.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "setupdat/WinZipAesCrypto.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <stdexcept>

namespace {
// OpenSSL signals failure by 0 or a negative number, and a pointer test passed as a bool arrives
// as 0 or 1, so both kinds of check fit here.
void Check(int result, const char* what)
{
    if (result <= 0) throw std::runtime_error(std::string("OpenSSL cannot ") + what);
}

// OpenSSL has a separate cipher for each key length, so the length in bytes picks it: 32 gives
// AES-256.
const EVP_CIPHER* AesEcb(std::size_t keySize)
{
    switch (keySize) {
    case 16: return EVP_aes_128_ecb();
    case 24: return EVP_aes_192_ecb();
    case 32: return EVP_aes_256_ecb();
    }
    throw std::runtime_error("AES takes no key of " + std::to_string(keySize) + " bytes");
}

constexpr std::size_t kDigestSize = SHA_DIGEST_LENGTH;
constexpr std::size_t kPadSize = SHA_CBLOCK;

// The states SHA-1 is in once HMAC's inner and outer pads of the key have gone through it.
struct THmacPads {
    SHA_CTX inner;
    SHA_CTX outer;
};

// A password longer than 64 bytes is replaced by its 20-byte SHA-1, and zeros fill the key block
// in either case. Each pad is exactly one block, so both states end on a block boundary with
// nothing buffered; TRoundBlock relies on that when it continues from them with bare
// SHA1_Transform calls.
THmacPads PadsOf(const std::string& password)
{
    std::array<std::uint8_t, kPadSize> key{};
    if (password.size() > key.size())
        SHA1(reinterpret_cast<const unsigned char*>(password.data()), password.size(), key.data());
    else
        std::copy(password.begin(), password.end(), key.begin());
    std::array<std::uint8_t, kPadSize> inner, outer;
    for (std::size_t i = 0; i < kPadSize; ++i) {
        inner[i] = key[i] ^ 0x36;
        outer[i] = key[i] ^ 0x5c;
    }
    THmacPads pads;
    SHA1_Init(&pads.inner);
    SHA1_Update(&pads.inner, inner.data(), inner.size());
    SHA1_Init(&pads.outer);
    SHA1_Update(&pads.outer, outer.data(), outer.size());
    return pads;
}

// Writes the state words most significant byte first, as SHA-1 orders its digest, on any machine.
// It adds no padding, so the state must already have taken in the final block.
void WriteDigest(const SHA_CTX& state, std::uint8_t* digest)
{
    const SHA_LONG words[] = {state.h0, state.h1, state.h2, state.h3, state.h4};
    for (std::size_t i = 0; i < 5; ++i)
        for (std::size_t byte = 0; byte < 4; ++byte) digest[4 * i + byte] = std::uint8_t(words[i] >> (24 - 8 * byte));
}

// A digest after a pad, as one final SHA-1 block: the digest, the padding and
// the bit length of pad and digest. Each round of PBKDF2 replaces the digest
// at its head by the HMAC of it, continuing from copies of the pads' states:
// two compressions a round, where PKCS5_PBKDF2_HMAC sets HMAC up afresh each
// time at several times the cost.
class TRoundBlock {
public:
    TRoundBlock()
    {
        // 8 * (64 + 20) is 672, or 0x02A0, so the block ends in 0x02 and 0xA0. Hmac overwrites
        // only the first 20 bytes, which keeps this tail valid for every round.
        constexpr std::size_t bits = 8 * (kPadSize + kDigestSize);
        FBlock[kDigestSize] = 0x80;
        FBlock[kPadSize - 2] = std::uint8_t(bits >> 8);
        FBlock[kPadSize - 1] = std::uint8_t(bits);
    }

    std::uint8_t* Digest() { return FBlock.data(); }

    void Hmac(const THmacPads& pads)
    {
        // Works on a copy, as the pads are needed again in the next round. The inner digest lands
        // at the head of the block, which thereby becomes the message of the outer hash.
        SHA_CTX state = pads.inner;
        SHA1_Transform(&state, FBlock.data());
        WriteDigest(state, FBlock.data());
        state = pads.outer;
        SHA1_Transform(&state, FBlock.data());
        WriteDigest(state, FBlock.data());
    }

private:
    std::array<std::uint8_t, kPadSize> FBlock{};
};
}

std::vector<std::uint8_t> DeriveWinZipAesKeys(const std::string& password, const std::uint8_t* salt,
                                              std::size_t saltSize, std::size_t size)
{
    constexpr int kRounds = 1000;
    const THmacPads pads = PadsOf(password);
    std::vector<std::uint8_t> keys(size);
    // PBKDF2 counts its blocks from 1, and each yields 20 bytes: a size of 66 takes four blocks,
    // at offsets 0, 20, 40 and 60. A size of 0 skips the loop and gives an empty vector.
    for (std::uint32_t block = 1; (block - 1) * kDigestSize < size; ++block) {
        // The block number is hashed after the salt as four bytes, most significant first.
        const std::uint8_t number[] = {std::uint8_t(block >> 24), std::uint8_t(block >> 16), std::uint8_t(block >> 8),
                                       std::uint8_t(block)};
        TRoundBlock round;
        // The first HMAC covers the salt, whose length varies, so it uses the full SHA-1 calls
        // that do their own padding. Its result in the round block is the input of the next round.
        SHA_CTX state = pads.inner;
        SHA1_Update(&state, salt, saltSize);
        SHA1_Update(&state, number, sizeof number);
        SHA1_Final(round.Digest(), &state);
        state = pads.outer;
        SHA1_Update(&state, round.Digest(), kDigestSize);
        SHA1_Final(round.Digest(), &state);

        std::array<std::uint8_t, kDigestSize> sum;
        std::copy_n(round.Digest(), kDigestSize, sum.begin());
        // Starts at 1 because the first round is already in sum, which makes 1,000 in all. Every
        // round's digest is folded in by XOR.
        for (int i = 1; i < kRounds; ++i) {
            round.Hmac(pads);
            for (std::size_t byte = 0; byte < kDigestSize; ++byte) sum[byte] ^= round.Digest()[byte];
        }
        const std::size_t offset = (block - 1) * kDigestSize;
        // The last block may be needed only in part: for 66 bytes, the fourth gives 6.
        std::copy_n(sum.begin(), std::min(kDigestSize, size - offset), keys.begin() + offset);
    }
    return keys;
}

struct TAesBlocks::TState {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context{EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free};
};

TAesBlocks::TAesBlocks(const std::uint8_t* key, std::size_t keySize) : FState(std::make_unique<TState>())
{
    Check(FState->context != nullptr, "start AES");
    Check(EVP_EncryptInit_ex(FState->context.get(), AesEcb(keySize), nullptr, key, nullptr), "start AES");
    Check(EVP_CIPHER_CTX_set_padding(FState->context.get(), 0), "start AES");
}

TAesBlocks::~TAesBlocks() = default;

void TAesBlocks::Encrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t size)
{
    // The context carries on from call to call. ECB passes nothing between blocks, so whole blocks
    // need neither a new start nor a final call.
    int written = 0;
    Check(EVP_EncryptUpdate(FState->context.get(), out, &written, in, int(size)), "encrypt with AES");
}

struct THmacSha1::TState {
    std::unique_ptr<EVP_MAC, decltype(&EVP_MAC_free)> mac{EVP_MAC_fetch(nullptr, "HMAC", nullptr), EVP_MAC_free};
    // Starts empty because a context can only be made from a fetched mac, which the constructor
    // checks first.
    std::unique_ptr<EVP_MAC_CTX, decltype(&EVP_MAC_CTX_free)> context{nullptr, EVP_MAC_CTX_free};
};

THmacSha1::THmacSha1(const std::uint8_t* key, std::size_t keySize) : FState(std::make_unique<TState>())
{
    Check(FState->mac != nullptr, "start HMAC");
    FState->context.reset(EVP_MAC_CTX_new(FState->mac.get()));
    Check(FState->context != nullptr, "start HMAC");
    // The parameter constructor takes a non-const pointer, hence a local array; it must live until
    // EVP_MAC_init has read it. The size 0 lets OpenSSL measure the string.
    char digest[] = "SHA1";
    const OSSL_PARAM parameters[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                     OSSL_PARAM_construct_end()};
    Check(EVP_MAC_init(FState->context.get(), key, keySize, parameters), "start HMAC");
}

THmacSha1::~THmacSha1() = default;

void THmacSha1::Update(const std::uint8_t* data, std::size_t size)
{
    Check(EVP_MAC_update(FState->context.get(), data, size), "compute HMAC");
}

std::array<std::uint8_t, 20> THmacSha1::Finish()
{
    std::array<std::uint8_t, 20> code{};
    std::size_t written = 0;
    // An HMAC with SHA-1 fills the 20 bytes exactly, so written is not looked at.
    Check(EVP_MAC_final(FState->context.get(), code.data(), &written, code.size()), "compute HMAC");
    return code;
}
