#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// minisign's formats, so that a maker can sign with Debian's minisign as well
// as with NorvikPack: Ed25519 keys named by an 8-byte id, and signatures over
// the BLAKE2b-512 hash of the file with a signed "trusted comment".

// The format's markers: the comment lines' prefixes, and the algorithms of
// keys ("Ed", which also names minisign's legacy signatures over the file
// itself) and of signatures over the file's hash.
inline constexpr std::string_view MinisignUntrustedPrefix = "untrusted comment: ";
inline constexpr std::string_view MinisignTrustedPrefix = "trusted comment: ";
inline constexpr std::string_view MinisignKeyAlgorithm = "Ed";
inline constexpr std::string_view MinisignHashedAlgorithm = "ED";

using TMinisignKeyId = std::array<std::uint8_t, 8>;

struct TMinisignPublicKey {
    TMinisignKeyId keyId{};
    std::array<std::uint8_t, 32> key{};
};

// The key id as minisign prints it: a hexadecimal number without leading
// zeros, so up to 16 digits.
std::string KeyIdText(const TMinisignKeyId& keyId);

// The public-key line ("RW…"), or a whole .pub file with its untrusted comment
// line before it; nothing when it is neither.
std::optional<TMinisignPublicKey> ParseMinisignPublicKey(std::string_view text);
std::string MinisignPublicKeyLine(const TMinisignPublicKey& key);

// What a signature signs: the BLAKE2b-512 hash of the file.
std::string MinisignPrehash(std::string_view message);

// Whether `signatureFile` (a .minisig file) signs `message` with `key`:
// nothing when it does, else the cause in English for the log.
std::optional<std::string> MinisignProblem(std::string_view message, std::string_view signatureFile,
                                           const TMinisignPublicKey& key);

// Base64 as minisign writes it (the original alphabet, with padding);
// nothing when the text is not that.
std::optional<std::string> DecodeBase64(std::string_view text);
std::string EncodeBase64(std::string_view bytes);
