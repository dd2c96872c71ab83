/*
 * Makes, stores and loads minisign key pairs and signs messages with them through libsodium.
 * SecretKeyFile and ParseSecretKeyFile are counterparts that share the offsets below, so a change
 * to the layout affects both. Each signing produces two signatures: one over the hashed message,
 * and one that ties the trusted comment to the first.
 */
#include "SigningKey.h"

#include "ToolError.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
constexpr std::string_view ChecksumAlgorithm = "B2";
// Algorithm, KDF, checksum algorithm, salt, two KDF limits, key id, secret key, checksum.
constexpr std::size_t SaltOffset = 6;
// The fields follow each other without gaps: three 2-byte tags put the salt at 6, then the key id
// starts at 54, the secret key at 62 and the checksum at 126, for 158 bytes in all.
constexpr std::size_t KeyIdOffset = SaltOffset + 32 + 8 + 8;
constexpr std::size_t SecretOffset = KeyIdOffset + 8;
constexpr std::size_t ChecksumOffset = SecretOffset + 64;
constexpr std::size_t SecretKeySize = ChecksumOffset + 32;

// The view points into the array and copies nothing, so it must not outlive the key it was taken
// from.
template <std::size_t N>
std::string_view AsText(const std::array<std::uint8_t, N>& bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), N};
}

// BLAKE2b-256 of the algorithm, key id and secret key: minisign's check that a key was read whole.
std::string Checksum(const TSigningKey& key)
{
    const std::string covered = std::string(MinisignKeyAlgorithm) + std::string(AsText(key.publicKey.keyId)) +
                                std::string(AsText(key.secretKey));
    unsigned char checksum[32];
    crypto_generichash(checksum, sizeof checksum, reinterpret_cast<const unsigned char*>(covered.data()),
                       covered.size(), nullptr, 0);
    return {reinterpret_cast<const char*>(checksum), sizeof checksum};
}

// Signs the bytes exactly as given; hashing the message first is up to the caller. The result is
// the raw 64-byte signature, not yet Base64.
std::string Sign(std::string_view bytes, const TSigningKey& key)
{
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                         key.secretKey.data());
    return {reinterpret_cast<const char*>(signature), sizeof signature};
}

// Random key ids and keys want the library's random source set up first.
void RequireSodium()
{
    if (sodium_init() < 0) throw TToolError("libsodium cannot be initialised");
}
}

// The key id is drawn separately from the key pair. It is a label for matching keys with
// signatures and cannot be computed again from the key.
TSigningKey NewSigningKey()
{
    RequireSodium();
    TSigningKey key;
    crypto_sign_keypair(key.publicKey.key.data(), key.secretKey.data());
    randombytes_buf(key.publicKey.keyId.data(), key.publicKey.keyId.size());
    return key;
}

std::string SecretKeyFile(const TSigningKey& key)
{
    // Unprotected, as `minisign -G -W` writes it: the key file itself is the secret.
    std::string bytes(SecretKeySize, '\0');
    // Each replacement must be exactly as long as the range it replaces, or every later field
    // would shift. What is not replaced stays zero: the key derivation tag, the salt and the two
    // limits.
    bytes.replace(0, 2, MinisignKeyAlgorithm);
    bytes.replace(4, 2, ChecksumAlgorithm);
    bytes.replace(KeyIdOffset, 8, AsText(key.publicKey.keyId));
    bytes.replace(SecretOffset, 64, AsText(key.secretKey));
    bytes.replace(ChecksumOffset, 32, Checksum(key));
    return std::string(MinisignUntrustedPrefix) + "NorvikPack secret key " + KeyIdText(key.publicKey.keyId) +
           ", unprotected\n" + EncodeBase64(bytes) + "\n";
}

std::string PublicKeyFile(const TMinisignPublicKey& key)
{
    return std::string(MinisignUntrustedPrefix) + "minisign public key " + KeyIdText(key.keyId) + "\n" +
           MinisignPublicKeyLine(key) + "\n";
}

// Reads the second line only; the first has to begin with the untrusted comment's prefix, and its
// remaining text is ignored. All checks on the layout come before the fields are copied out.
TSigningKey ParseSecretKeyFile(std::string_view text, const std::string& fileName)
{
    const std::size_t lineEnd = text.find('\n');
    if (!text.starts_with(MinisignUntrustedPrefix) || lineEnd == std::string_view::npos)
        throw TToolError(fileName + ": not a minisign secret key");
    std::string_view line = text.substr(lineEnd + 1);
    // Cuts at a carriage return too, so a file with Windows line ends decodes the same. Without a
    // line end the rest of the text is taken.
    line = line.substr(0, line.find_first_of("\r\n"));
    const std::optional<std::string> bytes = DecodeBase64(line);
    // The size test has to precede the fixed offsets used below: with exactly 158 bytes, each
    // substr and memcpy stays inside the data.
    if (!bytes || bytes->size() != SecretKeySize || bytes->substr(0, 2) != MinisignKeyAlgorithm ||
        bytes->substr(4, 2) != ChecksumAlgorithm)
        throw TToolError(fileName + ": not a minisign secret key");
    // Bytes 2 and 3 hold the key derivation tag. Zeros mean that the secret key is stored as it
    // is, which is also how SecretKeyFile leaves them.
    if (bytes->substr(2, 2) != std::string(2, '\0'))
        throw TToolError(fileName + ": the key is protected by a password; sign with minisign itself and give its "
                                    "signature to pack-setup --signature, or make an unprotected key "
                                    "(NorvikPack keygen, minisign -G -W)");

    TSigningKey key;
    std::memcpy(key.publicKey.keyId.data(), bytes->data() + KeyIdOffset, 8);
    std::memcpy(key.secretKey.data(), bytes->data() + SecretOffset, 64);
    // The public key is not stored as a field of its own; it is the second half of libsodium's
    // 64-byte secret key, bytes 32 to 63.
    std::copy_n(key.secretKey.begin() + 32, 32, key.publicKey.key.begin());
    // minisign leaves the checksum of an unprotected key empty.
    const std::string checksum = bytes->substr(ChecksumOffset, 32);
    // Checksum works on the parsed key, so the key id and the secret key must be filled in before
    // this comparison.
    if (checksum != std::string(32, '\0') && checksum != Checksum(key))
        throw TToolError(fileName + ": the secret key is damaged (its checksum does not match)");
    return key;
}

// Builds the four lines of a signature file: untrusted comment, signature, trusted comment, and
// the signature over the comment. The trusted comment has to be a single line, as a line break in
// it would shift the last line.
std::string MinisignSignature(std::string_view message, const TSigningKey& key, const std::string& trustedComment)
{
    const std::string signature = Sign(MinisignPrehash(message), key);
    // 74 bytes before encoding: 2 for the algorithm, 8 for the key id and 64 for the signature.
    // The last line's signature covers only those 64 bytes followed by the comment's text, without
    // its prefix.
    const std::string signatureLine =
        std::string(MinisignHashedAlgorithm) + std::string(AsText(key.publicKey.keyId)) + signature;
    return std::string(MinisignUntrustedPrefix) + "signature from NorvikPack secret key " +
           KeyIdText(key.publicKey.keyId) + "\n" + EncodeBase64(signatureLine) + "\n" +
           std::string(MinisignTrustedPrefix) + trustedComment + "\n" +
           EncodeBase64(Sign(signature + trustedComment, key)) + "\n";
}
