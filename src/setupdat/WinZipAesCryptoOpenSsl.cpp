#include "setupdat/WinZipAesCrypto.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>

#include <stdexcept>

namespace {
void Check(int result, const char* what)
{
    if (result <= 0) throw std::runtime_error(std::string("OpenSSL cannot ") + what);
}

const EVP_CIPHER* AesEcb(std::size_t keySize)
{
    switch (keySize) {
    case 16: return EVP_aes_128_ecb();
    case 24: return EVP_aes_192_ecb();
    case 32: return EVP_aes_256_ecb();
    }
    throw std::runtime_error("AES takes no key of " + std::to_string(keySize) + " bytes");
}
}

std::vector<std::uint8_t> DeriveWinZipAesKeys(const std::string& password, const std::uint8_t* salt,
                                              std::size_t saltSize, std::size_t size)
{
    std::vector<std::uint8_t> keys(size);
    Check(PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), salt, int(saltSize), 1000, EVP_sha1(),
                            int(keys.size()), keys.data()),
          "derive the key");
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
    int written = 0;
    Check(EVP_EncryptUpdate(FState->context.get(), out, &written, in, int(size)), "encrypt with AES");
}

struct THmacSha1::TState {
    std::unique_ptr<EVP_MAC, decltype(&EVP_MAC_free)> mac{EVP_MAC_fetch(nullptr, "HMAC", nullptr), EVP_MAC_free};
    std::unique_ptr<EVP_MAC_CTX, decltype(&EVP_MAC_CTX_free)> context{nullptr, EVP_MAC_CTX_free};
};

THmacSha1::THmacSha1(const std::uint8_t* key, std::size_t keySize) : FState(std::make_unique<TState>())
{
    Check(FState->mac != nullptr, "start HMAC");
    FState->context.reset(EVP_MAC_CTX_new(FState->mac.get()));
    Check(FState->context != nullptr, "start HMAC");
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
    Check(EVP_MAC_final(FState->context.get(), code.data(), &written, code.size()), "compute HMAC");
    return code;
}
