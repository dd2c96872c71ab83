/*
 * Runs SHA-256's compression over whole blocks, on x86 processors with the SHA extensions. The
 * state comes and goes as eight words in the order a to h, and is rearranged for the instructions
 * only once per call, so many blocks in one call cost less than a call for each. Padding and
 * partial blocks are left to the caller. For other processors the availability check answers false
 * and the compression throws.
 */
#include "setupdat/Sha256Instructions.h"

#include "setupdat/Sha1Instructions.h"

#include <stdexcept>

// The processor's SHA extensions bring the instructions of SHA-1 and SHA-256 together.
bool Sha256InstructionsAvailable()
{
    return Sha1InstructionsAvailable();
}

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

// Only this function uses the instructions, so the rest of the program still
// runs on a processor without them.
#define NORVIK_SHA_TARGET __attribute__((target("sse4.1,sha")))

namespace {
// The alignment is required: the rounds read this table with _mm_load_si128, which faults on an
// address that is not a multiple of 16.
alignas(16) constexpr std::uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
}

// The instructions keep the state as ABEF and CDGH; each step of four rounds
// makes its message words from the four steps before it.
NORVIK_SHA_TARGET void Sha256CompressWithInstructions(std::uint32_t state[8], const std::uint8_t* blocks,
                                                      std::size_t count)
{
    // Reverses the bytes within each 32-bit word, as SHA-256 reads its message big-endian: bytes
    // 0, 1, 2, 3 become 3, 2, 1, 0.
    const __m128i bigEndian = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    // The vector names list their words from the highest lane down, so a plain load of the state
    // would be called dcba.
    const __m128i cdab = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);
    const __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);

    for (; count > 0; --count, blocks += 64) {
        const __m128i abefBefore = abef;
        const __m128i cdghBefore = cdgh;
        __m128i words[4];
#pragma GCC unroll 16
        for (int step = 0; step < 16; ++step) {
            // The four vectors form a ring. Step 4 overwrites words[0], from step 0, after reading
            // it together with words[1] to words[3]; the alignr picks message words 9 to 12 out of
            // words[2] and words[3].
            __m128i& message = words[step % 4];
            if (step < 4)
                message = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * step)),
                                           bigEndian);
            else
                message = _mm_sha256msg2_epu32(
                    _mm_add_epi32(_mm_sha256msg1_epu32(message, words[(step + 1) % 4]),
                                  _mm_alignr_epi8(words[(step + 3) % 4], words[(step + 2) % 4], 4)),
                    words[(step + 3) % 4]);
            __m128i rounds = _mm_add_epi32(
                message, _mm_load_si128(reinterpret_cast<const __m128i*>(kRoundConstants + 4 * step)));
            // Each instruction does two rounds with the two low lanes of `rounds`, hence the
            // shuffle that brings the high pair down. Two rounds turn the old ABEF into the new
            // CDGH, so the variables swap roles here and the second instruction swaps them back.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, rounds);
            rounds = _mm_shuffle_epi32(rounds, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, rounds);
        }
        // The block's result is added to the state from before it; that sum is the input of the
        // next block.
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }

    // Undoes the rearrangement: the blend joins a, b with c, d, and the alignr joins e, f with g,
    // h.
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

#else

void Sha256CompressWithInstructions(std::uint32_t*, const std::uint8_t*, std::size_t)
{
    throw std::logic_error("this processor has no SHA instructions");
}

#endif
