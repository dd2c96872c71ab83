#pragma once
#include "setupdat/Minisign.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// A maker's secret key in minisign's file format, so that a key made by
// `minisign -G -W` signs here and one made here signs with minisign.
struct TSigningKey {
    TMinisignPublicKey publicKey;
    std::array<std::uint8_t, 64> secretKey{};  // libsodium's form: the seed, then the public key
};

// A new key pair with a random key id.
TSigningKey NewSigningKey();

// The contents of the secret and the public key file.
std::string SecretKeyFile(const TSigningKey& key);
std::string PublicKeyFile(const TMinisignPublicKey& key);

// Throws TToolError naming `fileName` when the text is not an unprotected minisign secret key.
TSigningKey ParseSecretKeyFile(std::string_view text, const std::string& fileName);

// A .minisig file for `message`: the hashed signature and its trusted comment.
std::string MinisignSignature(std::string_view message, const TSigningKey& key, const std::string& trustedComment);
