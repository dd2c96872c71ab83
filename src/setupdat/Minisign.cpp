/*
 * Reads minisign's text formats and checks signatures with libsodium. Keys and signature files are
 * split into lines, decoded from base64 and cut at fixed offsets once their sizes are known to
 * fit. MinisignProblem brings these together: it parses the signature file, compares algorithm and
 * key id, then verifies the hash of the message and finally the trusted comment. No state is kept
 * between calls.
 */
#include "setupdat/Minisign.h"

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <vector>

// The installer calls only functions of libsodium that have a single
// implementation (verification, hashes, base64) and so need no sodium_init:
// that would pick among implementations of every algorithm the library has and
// bring them all into the program.
namespace {
// Algorithm, key id, then the key or signature: 2 + 8 + 32 = 42 bytes here and 2 + 8 + 64 = 74
// below.
constexpr std::size_t PublicKeySize = 2 + 8 + crypto_sign_PUBLICKEYBYTES;
constexpr std::size_t SignatureSize = 2 + 8 + crypto_sign_BYTES;

// The views point into the given text, which must outlive them. A final line feed adds no empty
// line: "a\r\nb\n" gives "a" and "b".
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

const std::uint8_t* Bytes(std::string_view text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

struct TSignatureFile {
    std::string algorithm;
    TMinisignKeyId keyId{};
    std::string signature;
    std::string trustedComment;
    std::string globalSignature;
};

// Expects four lines: untrusted comment, signature, trusted comment, global signature. Further
// lines are ignored.
std::optional<TSignatureFile> ParseSignatureFile(std::string_view text)
{
    const std::vector<std::string_view> lines = Lines(text);
    if (lines.size() < 4 || !lines[0].starts_with(MinisignUntrustedPrefix) ||
        !lines[2].starts_with(MinisignTrustedPrefix))
        return std::nullopt;
    const std::optional<std::string> signature = DecodeBase64(lines[1]);
    const std::optional<std::string> global = DecodeBase64(lines[3]);
    // These exact sizes make the fixed offsets below valid and give the verification calls the 64
    // bytes they read from each signature.
    if (!signature || signature->size() != SignatureSize || !global || global->size() != crypto_sign_BYTES)
        return std::nullopt;
    TSignatureFile parsed;
    parsed.algorithm = signature->substr(0, 2);
    std::copy_n(Bytes(*signature) + 2, parsed.keyId.size(), parsed.keyId.begin());
    parsed.signature = signature->substr(10);
    // Kept without its prefix, because the global signature covers only the text after it.
    parsed.trustedComment = lines[2].substr(MinisignTrustedPrefix.size());
    parsed.globalSignature = *global;
    return parsed;
}
}

std::string KeyIdText(const TMinisignKeyId& keyId)
{
    std::string text;
    // The id is stored least significant byte first, so it is printed from the back: bytes 01 02
    // followed by six zeros give 0000000000000201, shortened to 201.
    for (auto byte = keyId.rbegin(); byte != keyId.rend(); ++byte) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", unsigned(*byte));
        text += digits;
    }
    // For an id of all zeros the search gives npos, and the minimum then leaves the last digit, so
    // the text is "0".
    const std::size_t first = std::min(text.find_first_not_of('0'), text.size() - 1);
    return text.substr(first);
}

std::optional<std::string> DecodeBase64(std::string_view text)
{
    // Four characters carry three bytes, and the extra 3 covers an incomplete group: 56 characters
    // get room for 45 bytes, of which a key fills 42.
    std::string bytes(text.size() / 4 * 3 + 3, '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    // Given an end pointer, libsodium stops at the first foreign character and still reports
    // success, so the comparison with the end of the text is what refuses trailing characters.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(),
                          nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size())
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

std::string EncodeBase64(std::string_view bytes)
{
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), Bytes(bytes), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1);  // the terminating zero
    return text;
}

std::optional<TMinisignPublicKey> ParseMinisignPublicKey(std::string_view text)
{
    std::vector<std::string_view> lines = Lines(text);
    if (!lines.empty() && lines[0].starts_with(MinisignUntrustedPrefix)) lines.erase(lines.begin());
    if (lines.empty()) return std::nullopt;
    const std::optional<std::string> bytes = DecodeBase64(lines[0]);
    // The size is tested before the copies below, which read up to byte 42.
    if (!bytes || bytes->size() != PublicKeySize || bytes->substr(0, 2) != MinisignKeyAlgorithm) return std::nullopt;
    TMinisignPublicKey key;
    std::copy_n(Bytes(*bytes) + 2, key.keyId.size(), key.keyId.begin());
    std::copy_n(Bytes(*bytes) + 10, key.key.size(), key.key.begin());
    return key;
}

// The reverse of ParseMinisignPublicKey, without a comment line: 42 bytes become 56 characters.
std::string MinisignPublicKeyLine(const TMinisignPublicKey& key)
{
    std::string bytes(MinisignKeyAlgorithm);
    bytes.append(reinterpret_cast<const char*>(key.keyId.data()), key.keyId.size());
    bytes.append(reinterpret_cast<const char*>(key.key.data()), key.key.size());
    return EncodeBase64(bytes);
}

std::string MinisignPrehash(std::string_view message)
{
    // BLAKE2b mixes the output length into its result, so a shorter buffer would give another hash
    // and not the beginning of this one.
    unsigned char hash[crypto_generichash_BYTES_MAX];
    crypto_generichash(hash, sizeof hash, Bytes(message), message.size(), nullptr, 0);
    return {reinterpret_cast<const char*>(hash), sizeof hash};
}

std::optional<std::string> MinisignProblem(std::string_view message, std::string_view signatureFile,
                                           const TMinisignPublicKey& key)
{
    const std::optional<TSignatureFile> parsed = ParseSignatureFile(signatureFile);
    if (!parsed) return "the signature is not in minisign's format";
    if (parsed->algorithm == MinisignKeyAlgorithm)
        return "the signature is of minisign's legacy form, which signs the file itself and not its hash";
    if (parsed->algorithm != MinisignHashedAlgorithm) return "the signature is of an unknown kind";
    // The id is only a label that allows a clearer message; whether the key really signed is
    // decided by the verification below.
    if (parsed->keyId != key.keyId)
        return "signed by another key (id " + KeyIdText(parsed->keyId) + "), not by the maker's key (id " +
               KeyIdText(key.keyId) + ")";

    const std::string hash = MinisignPrehash(message);
    if (crypto_sign_verify_detached(Bytes(parsed->signature), Bytes(hash), hash.size(), key.key.data()) != 0)
        return "the signature does not match";
    // The global signature covers the 64 raw signature bytes followed by the comment, which ties
    // the comment to this one signature; algorithm and key id are not part of it.
    const std::string signedComment = parsed->signature + parsed->trustedComment;
    if (crypto_sign_verify_detached(Bytes(parsed->globalSignature), Bytes(signedComment), signedComment.size(),
                                    key.key.data()) != 0)
        return "the trusted comment does not match its signature";
    return std::nullopt;
}
