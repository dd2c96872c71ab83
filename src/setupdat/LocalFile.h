#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

// Folder paths are joined with the platform's own separator, so the same code
// serves the Windows program and the native build.
#ifdef _WIN32
inline constexpr wchar_t PathSeparator = L'\\';
#else
inline constexpr wchar_t PathSeparator = L'/';
#endif

// The folder, with the separator appended when it does not end with one, followed by the name.
std::wstring JoinPath(const std::wstring& folder, const std::wstring& name);

// True for an existing file; a folder of that name does not count.
bool FileExists(const std::wstring& path);

// The whole file; nothing when it cannot be opened or read, or is larger than maxSize.
std::optional<std::string> ReadFileBytes(const std::wstring& path, std::size_t maxSize = SIZE_MAX);

// SHA-256 of the whole file, hexadecimal; nothing when it cannot be opened or read.
std::optional<std::string> FileSha256(const std::wstring& path);

// Opens the file for binary reading; null (errno set) when that fails.
std::FILE* OpenLocalFile(const std::wstring& path);

// Puts the position of a file open for reading at that byte; false when that
// fails. Files beyond 2 GB count on 32-bit Windows too, as for the size.
bool SeekLocalFile(std::FILE* file, std::uint64_t offset);

// The size of a file open for reading; nothing when it cannot be told. Moves its position.
std::optional<std::uint64_t> LocalFileSize(std::FILE* file);

// Creates or truncates the file for binary writing; null (errno set) when that fails.
std::FILE* CreateLocalFile(const std::wstring& path);

// Empties a file open for writing and puts its position at the start; false (errno set) when that fails.
bool EmptyLocalFile(std::FILE* file);

// Deletes the file when it can; a file that cannot be deleted stays where it is.
void DeleteLocalFile(const std::wstring& path);
