#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The primitives of WinZip's AES encryption, on the system's own crypto
// library: CNG on Windows, OpenSSL elsewhere. On Windows, AES and the key
// derivation run on the processor's AES and SHA instructions where it has
// them, as CNG under Wine is slow at both. Each throws std::runtime_error
// when the library fails.

// PBKDF2 with HMAC-SHA1 and WinZip's 1,000 rounds: `size` bytes of key material.
std::vector<std::uint8_t> DeriveWinZipAesKeys(const std::string& password, const std::uint8_t* salt,
                                              std::size_t saltSize, std::size_t size);

// AES on independent blocks (ECB), as many per call as the caller hands over:
// one call per block is what makes decryption slow.
class TAesBlocks {
public:
    TAesBlocks(const std::uint8_t* key, std::size_t keySize);
    ~TAesBlocks();
    TAesBlocks(const TAesBlocks&) = delete;
    TAesBlocks& operator=(const TAesBlocks&) = delete;

    // `size` is a multiple of 16.
    void Encrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t size);

private:
    struct TState;
    std::unique_ptr<TState> FState;
};

class THmacSha1 {
public:
    THmacSha1(const std::uint8_t* key, std::size_t keySize);
    ~THmacSha1();
    THmacSha1(const THmacSha1&) = delete;
    THmacSha1& operator=(const THmacSha1&) = delete;

    void Update(const std::uint8_t* data, std::size_t size);
    std::array<std::uint8_t, 20> Finish();

private:
    struct TState;
    std::unique_ptr<TState> FState;
};
