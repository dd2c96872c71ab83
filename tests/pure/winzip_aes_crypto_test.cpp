// The primitives under the reading of AES entries: AES through the processor's
// instructions against FIPS-197's examples and the system's crypto library,
// and the key derivation against Python's hashlib.
#include "setupdat/AesInstructions.h"
#include "setupdat/Sha1Instructions.h"
#include "setupdat/WinZipAesCrypto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Two digits make one byte, so 0001ff gives 0, 1, 255; a last single digit is ignored.
std::vector<std::uint8_t> FromHex(const std::string& hex)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(std::uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::vector<std::uint8_t> Counting(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    // Repeatable data without a random source: 37 is odd, so the low byte runs through all 256
    // values, and i / 256 shifts each further run, byte 0 being 0 and byte 256 being 1.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = std::uint8_t(i * 37 + i / 256);
    return bytes;
}

struct TKnownBlock {
    const char* key;
    const char* cipher;
};

// FIPS-197, appendix C: the plaintext 00112233…eeff under the keys 000102…
const TKnownBlock kKnownBlocks[] = {
    {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "8ea2b7ca516745bfeafc49904b496089"},
};
}

TEST(AesInstructions, EncryptFipsExamplesInEveryKeySize)
{
    if (!TAesInstructions::Available()) GTEST_SKIP() << "this processor has no AES instructions";
    const std::vector<std::uint8_t> plain = FromHex("00112233445566778899aabbccddeeff");
    for (const TKnownBlock& known : kKnownBlocks) {
        const std::vector<std::uint8_t> key = FromHex(known.key);
        // Eleven blocks: the ones encrypted side by side and the ones after them.
        std::vector<std::uint8_t> blocks;
        for (int i = 0; i < 11; ++i) blocks.insert(blocks.end(), plain.begin(), plain.end());
        // Source and target are the same buffer, so encryption in place is covered too.
        TAesInstructions(key.data(), key.size()).Encrypt(blocks.data(), blocks.data(), blocks.size());
        const std::vector<std::uint8_t> cipher = FromHex(known.cipher);
        // Blocks are encrypted independently of each other, so equal plain blocks must give the
        // same cipher block at every position.
        for (std::size_t block = 0; block < 11; ++block)
            EXPECT_EQ(std::vector<std::uint8_t>(blocks.begin() + 16 * block, blocks.begin() + 16 * (block + 1)), cipher)
                << "key of " << key.size() << " bytes, block " << block;
    }
}

TEST(AesInstructions, AgreeWithTheSystemLibraryOnLongRunsAndRefuseOtherKeySizes)
{
    if (!TAesInstructions::Available()) GTEST_SKIP() << "this processor has no AES instructions";
    // 1001 is odd, so groups of any even number of blocks leave some over at the end.
    const std::vector<std::uint8_t> plain = Counting(16 * 1001);
    for (std::size_t keySize : {16, 24, 32}) {
        const std::vector<std::uint8_t> key = Counting(keySize);
        std::vector<std::uint8_t> ours(plain.size()), system(plain.size());
        TAesInstructions(key.data(), keySize).Encrypt(plain.data(), ours.data(), plain.size());
        // The second opinion comes from the system's crypto library, with the same key and text.
        TAesBlocks(key.data(), keySize).Encrypt(plain.data(), system.data(), plain.size());
        EXPECT_EQ(ours, system) << "key of " << keySize << " bytes";
    }
    // 20 bytes lie between two AES key sizes; the constructor has to refuse them.
    const std::vector<std::uint8_t> key = Counting(20);
    EXPECT_THROW(TAesInstructions(key.data(), key.size()), std::invalid_argument);
}

TEST(WinZipAesKeys, DeriveWhatPythonDerivesForShortAndLongPasswords)
{
    // hashlib.pbkdf2_hmac("sha1", password, salt, 1000, size)
    const std::vector<std::uint8_t> salt = FromHex("000102030405060708090a0b0c0d0e0f");
    // PBKDF2 with SHA-1 produces 20 bytes at a time, so 66 bytes take four pieces of output with
    // the last cut to 6, and the 34 below take two with the last cut to 14.
    EXPECT_EQ(DeriveWinZipAesKeys("norvik-bench-2026", salt.data(), salt.size(), 66),
              FromHex("6ff627c9e088303930f4daa0f406cd4a49694c492f67f38d3d97501fae29dcdd013c41e455b864bff5eda2b91f40fe"
                      "c262064f8d30517f93b66e19a25f788b2aceb9"));
    // Longer than SHA-1's block: HMAC takes the password's digest as its key.
    const std::vector<std::uint8_t> eight = FromHex("0001020304050607");
    EXPECT_EQ(DeriveWinZipAesKeys(std::string(100, 'P'), eight.data(), eight.size(), 34),
              FromHex("b2314c56e6d4b91d10087f6c4209e04b58ce00300f5e61b59c133a2919a72d6b6c8c"));
}

TEST(Sha1Instructions, DeriveWhatPythonDerivesAndRefuseAPasswordLongerThanABlock)
{
    if (!Sha1InstructionsAvailable()) GTEST_SKIP() << "this processor has no SHA instructions";
    const std::vector<std::uint8_t> salt = FromHex("000102030405060708090a0b0c0d0e0f");
    // The iteration count is the caller's to give here. The expected bytes equal those for
    // DeriveWinZipAesKeys above, which ties both functions to the same result.
    EXPECT_EQ(Pbkdf2Sha1WithInstructions("norvik-bench-2026", salt.data(), salt.size(), 1000, 66),
              FromHex("6ff627c9e088303930f4daa0f406cd4a49694c492f67f38d3d97501fae29dcdd013c41e455b864bff5eda2b91f40fe"
                      "c262064f8d30517f93b66e19a25f788b2aceb9"));
    // A password that fills SHA-1's block exactly, and a salt of AES-192.
    const std::vector<std::uint8_t> twelve = Counting(12);
    // 20 bytes are exactly one SHA-1 digest, so nothing is cut here.
    EXPECT_EQ(Pbkdf2Sha1WithInstructions(std::string(64, 'P'), twelve.data(), twelve.size(), 1000, 20),
              FromHex("003ddff97915c69611ec6f2c6c70c316797ca882"));
    // A password one byte over the block of 64 would have to be hashed before it could serve as an
    // HMAC key; this function refuses it, whereas DeriveWinZipAesKeys takes 100 characters above.
    EXPECT_THROW(Pbkdf2Sha1WithInstructions(std::string(65, 'P'), twelve.data(), twelve.size(), 1000, 20),
                 std::invalid_argument);
}
