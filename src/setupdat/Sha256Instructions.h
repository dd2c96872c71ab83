#pragma once
#include <cstddef>
#include <cstdint>

// SHA-256's compression on the processor's own SHA instructions (SHA-NI):
// about six times as fast as libsodium's portable code, which the hash of a
// package of several hundred MiB, read before a byte of it is unpacked, feels.

// Whether this processor has the instructions; nothing else may be used without them.
bool Sha256InstructionsAvailable();

// Runs `count` blocks of 64 bytes through the compression of `state`.
void Sha256CompressWithInstructions(std::uint32_t state[8], const std::uint8_t* blocks, std::size_t count);
