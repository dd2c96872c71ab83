#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// PBKDF2 with HMAC-SHA1 on the processor's own SHA instructions (SHA-NI):
// CNG under Wine spends about 2 ms on WinZip's 1,000 rounds of an entry, most
// of an AES package's processor time; the instructions take about 0.6 ms.

// Whether this processor has the instructions; nothing else may be used without them.
bool Sha1InstructionsAvailable();

// The longest password the instructions' PBKDF2 takes: HMAC hashes a longer
// one first, which is left to the caller's other way.
constexpr std::size_t kSha1InstructionsMaxPassword = 64;

// `size` bytes of PBKDF2-HMAC-SHA1 key material. Takes passwords of at most
// kSha1InstructionsMaxPassword bytes and salts of at most 51; throws
// std::invalid_argument for longer ones.
std::vector<std::uint8_t> Pbkdf2Sha1WithInstructions(const std::string& password, const std::uint8_t* salt,
                                                     std::size_t saltSize, int rounds, std::size_t size);
