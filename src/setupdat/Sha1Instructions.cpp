#include "setupdat/Sha1Instructions.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>

// Only these functions use the instructions, so the rest of the program still
// runs on a processor without them.
#define NORVIK_SHA_TARGET __attribute__((target("sse4.1,sha")))

namespace {
constexpr std::size_t kDigestSize = 20;
constexpr std::size_t kBlockSize = 64;
using TState = std::array<std::uint32_t, 5>;
using TBlock = std::array<std::uint8_t, kBlockSize>;

constexpr TState kInitialState = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};

template <int Function>
NORVIK_SHA_TARGET __m128i FourRounds(__m128i abcd, __m128i e)
{
    return _mm_sha1rnds4_epu32(abcd, e, Function);
}

// One block through SHA-1's compression: twenty steps of four rounds, each
// step's message words made from the four steps before it.
NORVIK_SHA_TARGET void Compress(TState& state, const std::uint8_t* block)
{
    const __m128i bigEndian = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
    const __m128i abcdBefore =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state.data())), 0x1B);
    const __m128i eBefore = _mm_set_epi32(int(state[4]), 0, 0, 0);
    __m128i words[4];
    __m128i abcd = abcdBefore;
    __m128i abcdPrevious = abcd;
    // Unrolled, the words stay in registers and each step's function is a constant.
#pragma GCC unroll 20
    for (int step = 0; step < 20; ++step) {
        __m128i& message = words[step % 4];
        if (step < 4)
            message = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * step)), bigEndian);
        else
            message = _mm_sha1msg2_epu32(
                _mm_xor_si128(_mm_sha1msg1_epu32(message, words[(step + 1) % 4]), words[(step + 2) % 4]),
                words[(step + 3) % 4]);
        const __m128i e = step == 0 ? _mm_add_epi32(eBefore, message) : _mm_sha1nexte_epu32(abcdPrevious, message);
        abcdPrevious = abcd;
        switch (step / 5) {
        case 0: abcd = FourRounds<0>(abcd, e); break;
        case 1: abcd = FourRounds<1>(abcd, e); break;
        case 2: abcd = FourRounds<2>(abcd, e); break;
        default: abcd = FourRounds<3>(abcd, e); break;
        }
    }
    const __m128i e = _mm_sha1nexte_epu32(abcdPrevious, eBefore);
    abcd = _mm_shuffle_epi32(_mm_add_epi32(abcd, abcdBefore), 0x1B);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state.data()), abcd);
    state[4] = std::uint32_t(_mm_extract_epi32(e, 3));
}

void WriteDigest(const TState& state, std::uint8_t* digest)
{
    for (std::size_t i = 0; i < 5; ++i) {
        digest[4 * i] = std::uint8_t(state[i] >> 24);
        digest[4 * i + 1] = std::uint8_t(state[i] >> 16);
        digest[4 * i + 2] = std::uint8_t(state[i] >> 8);
        digest[4 * i + 3] = std::uint8_t(state[i]);
    }
}

// A message that follows a pad, as its one final block: the message, SHA-1's
// padding and the bit length of pad and message.
TBlock FinalBlock(const std::uint8_t* message, std::size_t size)
{
    TBlock block{};
    std::copy_n(message, size, block.begin());
    block[size] = 0x80;
    const std::size_t bits = 8 * (kBlockSize + size);
    block[kBlockSize - 2] = std::uint8_t(bits >> 8);
    block[kBlockSize - 1] = std::uint8_t(bits);
    return block;
}

// SHA-1 once HMAC's inner and outer pads of the key have gone through it.
struct THmacPads {
    TState inner = kInitialState;
    TState outer = kInitialState;

    explicit THmacPads(const std::string& key)
    {
        TBlock inner{}, outer{};
        for (std::size_t i = 0; i < kBlockSize; ++i) {
            const std::uint8_t byte = i < key.size() ? std::uint8_t(key[i]) : 0;
            inner[i] = byte ^ 0x36;
            outer[i] = byte ^ 0x5c;
        }
        Compress(this->inner, inner.data());
        Compress(this->outer, outer.data());
    }

    // The HMAC of the message in `block` (its final block after the inner
    // pad), left in `block` the same way for the next round. `outerBlock`
    // holds the padding of a digest.
    void Hmac(TBlock& block, TBlock& outerBlock) const
    {
        TState state = inner;
        Compress(state, block.data());
        WriteDigest(state, outerBlock.data());
        state = outer;
        Compress(state, outerBlock.data());
        WriteDigest(state, block.data());
    }
};
}

bool Sha1InstructionsAvailable()
{
    static const bool available = [] {
        unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
        return __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & bit_SSE4_1) && (ecx & bit_SSSE3) &&
               __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) && (ebx & bit_SHA);
    }();
    return available;
}

std::vector<std::uint8_t> Pbkdf2Sha1WithInstructions(const std::string& password, const std::uint8_t* salt,
                                                     std::size_t saltSize, int rounds, std::size_t size)
{
    if (password.size() > kSha1InstructionsMaxPassword || saltSize + 4 > kBlockSize - 9)
        throw std::invalid_argument("PBKDF2 with SHA instructions takes no password or salt this long");
    const THmacPads pads(password);
    std::vector<std::uint8_t> keys(size);
    for (std::uint32_t number = 1; (number - 1) * kDigestSize < size; ++number) {
        std::array<std::uint8_t, kBlockSize> first{};
        std::copy_n(salt, saltSize, first.begin());
        for (std::size_t byte = 0; byte < 4; ++byte) first[saltSize + byte] = std::uint8_t(number >> (24 - 8 * byte));
        // Every round after the first hashes a digest: one block layout serves them all.
        const std::array<std::uint8_t, kDigestSize> noDigest{};
        TBlock outerBlock = FinalBlock(noDigest.data(), kDigestSize);
        TBlock round = FinalBlock(first.data(), saltSize + 4);
        pads.Hmac(round, outerBlock);
        std::copy_n(round.begin(), kDigestSize, outerBlock.begin());
        round = outerBlock;
        std::array<std::uint8_t, kDigestSize> sum;
        std::copy_n(round.begin(), kDigestSize, sum.begin());
        for (int i = 1; i < rounds; ++i) {
            pads.Hmac(round, outerBlock);
            for (std::size_t byte = 0; byte < kDigestSize; ++byte) sum[byte] ^= round[byte];
        }
        const std::size_t offset = (number - 1) * kDigestSize;
        std::copy_n(sum.begin(), std::min(kDigestSize, size - offset), keys.begin() + offset);
    }
    return keys;
}

#else

bool Sha1InstructionsAvailable()
{
    return false;
}

std::vector<std::uint8_t> Pbkdf2Sha1WithInstructions(const std::string&, const std::uint8_t*, std::size_t, int,
                                                     std::size_t)
{
    throw std::logic_error("this processor has no SHA instructions");
}

#endif
