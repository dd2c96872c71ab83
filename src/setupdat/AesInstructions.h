#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// AES encryption of independent blocks with the processor's own AES
// instructions (AES-NI), without a call into a library per piece: CNG under
// Wine makes one call into the host per block, at about 20 MB/s, some seconds
// of every large package.
class TAesInstructions {
public:
    // Whether this processor has the instructions; nothing else may be used without them.
    static bool Available();

    // A key of 16, 24 or 32 bytes; throws std::invalid_argument for another size.
    TAesInstructions(const std::uint8_t* key, std::size_t keySize);

    // `size` is a multiple of 16; `in` and `out` may be the same.
    void Encrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t size) const;

private:
    static constexpr std::size_t kMostRounds = 14;
    std::size_t FRounds = 0;
    // Round keys as the instructions take them: 16 bytes each, in memory order.
    std::array<std::uint32_t, 4 * (kMostRounds + 1)> FRoundKeys{};
};
