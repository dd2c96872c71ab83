#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>

// Files through the C library, named by wide paths (UTF-8 for the system
// where that is its way). The stream classes and std::filesystem would bring
// the whole locale machinery into the program (some 800 KB); these few calls
// are all the archive layer needs.

// A file read or written in bytes.
class TBinaryFile {
public:
    enum class TMode { Read, Write };  // Write creates the file or empties it

    TBinaryFile() = default;
    TBinaryFile(const std::wstring& path, TMode mode);
    ~TBinaryFile();
    TBinaryFile(const TBinaryFile&) = delete;
    TBinaryFile& operator=(const TBinaryFile&) = delete;

    void Open(const std::wstring& path, TMode mode);
    bool IsOpen() const { return FFile != nullptr; }
    // How many bytes were read; fewer than asked at the end of the file or on an error.
    std::size_t Read(char* data, std::size_t size);
    // Where the next read begins, from the start of the file; false when it cannot go there.
    bool Seek(std::uint64_t offset);
    bool Write(const char* data, std::size_t size);
    // A read or write that went wrong, as opposed to the end of the file.
    bool Failed() const;
    // What was written handed to the system; false when it cannot be.
    bool Flush();
    // False when what was written could not be saved.
    bool Close();
    std::FILE* Stream() const { return FFile; }

private:
    std::FILE* FFile = nullptr;
};

// A file's size and time of last change, or why they cannot be had.
struct TFileFacts {
    std::uint64_t size = 0;
    std::time_t modified = 0;
};
std::optional<TFileFacts> FileFacts(const std::wstring& path, std::string* why = nullptr);

// Deletes a file if it is there; false when it stays.
bool RemoveFile(const std::wstring& path);
