#pragma once
#include <cstddef>
#include <optional>
#include <string>

// An entry larger than this is refused rather than read into memory: a real
// description is a few KB, and deflate packs a thousandfold, so a small file
// could otherwise unpack to more than a 32-bit program can hold.
inline constexpr std::size_t MaxContainerEntrySize = std::size_t(2) << 20;

// The bytes of one entry of a ZIP archive, decrypted with the password
// (traditional PKWARE or AES encryption; an unencrypted entry is read as it
// is). The entry name is matched without regard to case. Throws
// std::runtime_error with the cause in English: the archive cannot be opened,
// the entry is missing, the password is wrong, the data is damaged.
std::string ReadContainerEntry(const std::wstring& archivePath, const std::string& entryName,
                               const std::string& password);

// The name of the entry that carries the signature of the entry `entryName`.
inline std::string SignatureEntryName(const std::string& entryName) { return entryName + ".minisig"; }

// An entry of a container and, when the container holds one, its signature.
struct TSignedEntry {
    std::string bytes;
    std::optional<std::string> signature;
};

// As ReadContainerEntry, and the entry's signature beside it.
TSignedEntry ReadSignedContainerEntry(const std::wstring& archivePath, const std::string& entryName,
                                      const std::string& password);
