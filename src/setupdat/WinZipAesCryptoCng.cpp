/*
 * Implements key derivation, AES on blocks and HMAC-SHA1 over CNG, with the first two switching at
 * run time to processor instructions where these are available. Algorithm providers are opened on
 * first use and shared, while each cipher or HMAC object owns its own key or hash handle. Failures
 * of the working calls become exceptions through Check. An HMAC takes its Update calls first and
 * then one Finish.
 */
#include "setupdat/WinZipAesCrypto.h"

#include "setupdat/AesInstructions.h"
#include "setupdat/Sha1Instructions.h"

#include <windows.h>

#include <bcrypt.h>

#include <cwchar>
#include <optional>
#include <stdexcept>

namespace {
void Check(NTSTATUS status, const char* what)
{
    if (!BCRYPT_SUCCESS(status)) throw std::runtime_error(std::string("CNG cannot ") + what);
}

// CNG declares input buffers as non-const even where it only reads them, so the const is cast away
// in this one place.
PUCHAR Bytes(const void* data)
{
    return static_cast<PUCHAR>(const_cast<void*>(data));
}

// A provider is costly to open and safe to share, so each is opened once for the process.
class TProvider {
public:
    TProvider(const wchar_t* algorithm, ULONG flags, const wchar_t* chainingMode = nullptr)
    {
        Check(BCryptOpenAlgorithmProvider(&FHandle, algorithm, nullptr, flags), "open an algorithm");
        // The property's size is in bytes and includes the terminating zero, hence the + 1 before
        // the multiplication.
        if (chainingMode)
            Check(BCryptSetProperty(FHandle, BCRYPT_CHAINING_MODE, Bytes(chainingMode),
                                    ULONG((wcslen(chainingMode) + 1) * sizeof(wchar_t)), 0),
                  "set the chaining mode");
    }
    ~TProvider() { BCryptCloseAlgorithmProvider(FHandle, 0); }
    TProvider(const TProvider&) = delete;
    TProvider& operator=(const TProvider&) = delete;

    BCRYPT_ALG_HANDLE Handle() const { return FHandle; }

private:
    BCRYPT_ALG_HANDLE FHandle = nullptr;
};

BCRYPT_ALG_HANDLE HmacSha1()
{
    // The flag makes this an HMAC provider, which both keyed hashes and BCryptDeriveKeyPBKDF2
    // require. If opening throws, the static stays unset and the next call tries again.
    static const TProvider provider(BCRYPT_SHA1_ALGORITHM, BCRYPT_ALG_HANDLE_HMAC_FLAG);
    return provider.Handle();
}

BCRYPT_ALG_HANDLE AesEcb()
{
    static const TProvider provider(BCRYPT_AES_ALGORITHM, 0, BCRYPT_CHAIN_MODE_ECB);
    return provider.Handle();
}
}

std::vector<std::uint8_t> DeriveWinZipAesKeys(const std::string& password, const std::uint8_t* salt,
                                              std::size_t saltSize, std::size_t size)
{
    constexpr int kRounds = 1000;
    // Passwords above the instruction version's limit go to CNG even on a processor that has the
    // instructions.
    if (Sha1InstructionsAvailable() && password.size() <= kSha1InstructionsMaxPassword)
        return Pbkdf2Sha1WithInstructions(password, salt, saltSize, kRounds, size);
    std::vector<std::uint8_t> keys(size);
    Check(BCryptDeriveKeyPBKDF2(HmacSha1(), Bytes(password.data()), ULONG(password.size()), Bytes(salt),
                                ULONG(saltSize), kRounds, keys.data(), ULONG(keys.size()), 0),
          "derive the key");
    return keys;
}

// After construction exactly one of the two is in use: the instructions, or a CNG key. Encrypt
// decides by whether instructions holds a value.
struct TAesBlocks::TState {
    std::optional<TAesInstructions> instructions;
    BCRYPT_KEY_HANDLE key = nullptr;
    ~TState()
    {
        if (key) BCryptDestroyKey(key);
    }
};

TAesBlocks::TAesBlocks(const std::uint8_t* key, std::size_t keySize) : FState(std::make_unique<TState>())
{
    if (TAesInstructions::Available()) {
        FState->instructions.emplace(key, keySize);
        return;
    }
    Check(BCryptGenerateSymmetricKey(AesEcb(), &FState->key, nullptr, 0, Bytes(key), ULONG(keySize), 0),
          "make an AES key");
}

TAesBlocks::~TAesBlocks() = default;

void TAesBlocks::Encrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t size)
{
    if (FState->instructions) return FState->instructions->Encrypt(in, out, size);
    ULONG written = 0;
    // ECB needs no initialisation vector, and without the padding flag the output is as long as
    // the input.
    Check(BCryptEncrypt(FState->key, Bytes(in), ULONG(size), nullptr, nullptr, 0, out, ULONG(size), &written, 0),
          "encrypt with AES");
}

struct THmacSha1::TState {
    BCRYPT_HASH_HANDLE hash = nullptr;
    ~TState()
    {
        if (hash) BCryptDestroyHash(hash);
    }
};

THmacSha1::THmacSha1(const std::uint8_t* key, std::size_t keySize) : FState(std::make_unique<TState>())
{
    Check(BCryptCreateHash(HmacSha1(), &FState->hash, nullptr, 0, Bytes(key), ULONG(keySize), 0), "start HMAC");
}

THmacSha1::~THmacSha1() = default;

void THmacSha1::Update(const std::uint8_t* data, std::size_t size)
{
    Check(BCryptHashData(FState->hash, Bytes(data), ULONG(size), 0), "compute HMAC");
}

std::array<std::uint8_t, 20> THmacSha1::Finish()
{
    std::array<std::uint8_t, 20> code{};
    // The hash was created without the reusable flag, so it takes no more data after this; each
    // object serves one message.
    Check(BCryptFinishHash(FState->hash, code.data(), ULONG(code.size()), 0), "compute HMAC");
    return code;
}
