/*
 * Expands an AES key into round keys once, in the constructor, and then encrypts independent
 * 16-byte blocks with them. Encrypt hands the stored keys to EncryptBlocks, which works on eight
 * blocks at a time and leaves the remainder to EncryptBlock. Nothing is carried from one block to
 * the next, so any chaining or counter is the caller's work. When built for another processor
 * family, Available is false and the constructor throws.
 */
#include "setupdat/AesInstructions.h"

#include <stdexcept>
#include <string>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>

// Only these functions use the instructions, so the rest of the program still
// runs on a processor without them.
#define NORVIK_AES_TARGET __attribute__((target("sse2,aes")))

namespace {
constexpr std::size_t kBlockSize = 16;
constexpr std::size_t kParallelBlocks = 8;  // enough to keep the processor's AES unit busy

// FIPS-197's SubWord, the S-box on each byte, as the key-generation assist computes it for the second word.
NORVIK_AES_TARGET std::uint32_t SubWord(std::uint32_t word)
{
    // The lowest result word is the second source word substituted but not rotated, and the round
    // constant does not touch it.
    const __m128i assisted = _mm_aeskeygenassist_si128(_mm_set_epi32(0, 0, int(word), 0), 0);
    return std::uint32_t(_mm_cvtsi128_si32(assisted));
}

// FIPS-197's RotWord on a word loaded little-endian: its first byte is the lowest.
std::uint32_t RotWord(std::uint32_t word)
{
    // Bytes 1, 2, 3, 4 load as 0x04030201 and become 0x01040302, which is 2, 3, 4, 1 in memory.
    return (word >> 8) | (word << 24);
}

NORVIK_AES_TARGET __m128i EncryptBlock(__m128i state, const __m128i* keys, std::size_t rounds)
{
    state = _mm_xor_si128(state, keys[0]);
    for (std::size_t round = 1; round < rounds; ++round) state = _mm_aesenc_si128(state, keys[round]);
    return _mm_aesenclast_si128(state, keys[rounds]);
}

NORVIK_AES_TARGET void EncryptBlocks(const std::uint32_t* roundKeys, std::size_t rounds, const std::uint8_t* in,
                                     std::uint8_t* out, std::size_t blocks)
{
    // The longest key needs 14 rounds, plus the key mixed in before the first.
    __m128i keys[15];
    for (std::size_t round = 0; round <= rounds; ++round)
        keys[round] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(roundKeys + 4 * round));
    const __m128i* from = reinterpret_cast<const __m128i*>(in);
    __m128i* to = reinterpret_cast<__m128i*>(out);
    std::size_t block = 0;
    // Blocks side by side, as the processor overlaps their rounds.
    for (; block + kParallelBlocks <= blocks; block += kParallelBlocks) {
        // All eight blocks are loaded before one is stored, so encrypting in place works.
        __m128i states[kParallelBlocks];
        for (std::size_t i = 0; i < kParallelBlocks; ++i)
            states[i] = _mm_xor_si128(_mm_loadu_si128(from + block + i), keys[0]);
        for (std::size_t round = 1; round < rounds; ++round)
            for (std::size_t i = 0; i < kParallelBlocks; ++i) states[i] = _mm_aesenc_si128(states[i], keys[round]);
        for (std::size_t i = 0; i < kParallelBlocks; ++i)
            _mm_storeu_si128(to + block + i, _mm_aesenclast_si128(states[i], keys[rounds]));
    }
    // Of 19 blocks, two passes above take 16 and this loop the last three.
    for (; block < blocks; ++block)
        _mm_storeu_si128(to + block, EncryptBlock(_mm_loadu_si128(from + block), keys, rounds));
}
}

bool TAesInstructions::Available()
{
    static const bool available = [] {
        unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
        return __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & bit_AES) && (edx & bit_SSE2);
    }();
    return available;
}

TAesInstructions::TAesInstructions(const std::uint8_t* key, std::size_t keySize)
{
    if (keySize != 16 && keySize != 24 && keySize != 32)
        throw std::invalid_argument("AES takes no key of " + std::to_string(keySize) + " bytes");
    // FIPS-197's key expansion, word by word.
    const std::size_t keyWords = keySize / 4;
    // A key of 16 bytes has 4 words and 10 rounds; one of 32 bytes has 8 words and 14 rounds.
    FRounds = keyWords + 6;
    for (std::size_t i = 0; i < keyWords; ++i)
        FRoundKeys[i] = std::uint32_t(key[4 * i]) | std::uint32_t(key[4 * i + 1]) << 8 |
                        std::uint32_t(key[4 * i + 2]) << 16 | std::uint32_t(key[4 * i + 3]) << 24;
    std::uint32_t roundConstant = 1;
    for (std::size_t i = keyWords; i < 4 * (FRounds + 1); ++i) {
        std::uint32_t word = FRoundKeys[i - 1];
        if (i % keyWords == 0) {
            word = SubWord(RotWord(word)) ^ roundConstant;
            // Doubling in AES's finite field: 0x80 becomes 0x100, which the reduction by 0x11b
            // brings back to 0x1b.
            roundConstant = (roundConstant << 1) ^ ((roundConstant & 0x80) ? 0x11b : 0);
        } else if (keyWords == 8 && i % keyWords == 4) {
            // Only a 32-byte key has this extra substitution, halfway through each group of eight
            // words.
            word = SubWord(word);
        }
        FRoundKeys[i] = FRoundKeys[i - keyWords] ^ word;
    }
}

void TAesInstructions::Encrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t size) const
{
    EncryptBlocks(FRoundKeys.data(), FRounds, in, out, size / kBlockSize);
}

#else

bool TAesInstructions::Available()
{
    return false;
}

TAesInstructions::TAesInstructions(const std::uint8_t*, std::size_t)
{
    throw std::logic_error("this processor has no AES instructions");
}

// Never reached through an object, as the constructor above always throws.
void TAesInstructions::Encrypt(const std::uint8_t*, std::uint8_t*, std::size_t) const {}

#endif
