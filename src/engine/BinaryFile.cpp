/*
 * Wraps a C stream so that wide paths and 64-bit offsets work on Windows and elsewhere, and adds
 * two free functions for a file's facts and its removal. The object owns the stream: Open closes
 * an earlier one and the destructor the last. Failures come back as results, so a writer must
 * check Close as well as Write, since buffered bytes may fail only then.
 */
#include "engine/BinaryFile.h"

#include "base/UnicodeConvert.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

TBinaryFile::TBinaryFile(const std::wstring& path, TMode mode)
{
    Open(path, mode);
}

TBinaryFile::~TBinaryFile()
{
    Close();
}

void TBinaryFile::Open(const std::wstring& path, TMode mode)
{
    Close();
#ifdef _WIN32
    FFile = _wfopen(path.c_str(), mode == TMode::Read ? L"rb" : L"wb");
#else
    FFile = std::fopen(Utf8FromWide(path).c_str(), mode == TMode::Read ? "rb" : "wb");
#endif
}

std::size_t TBinaryFile::Read(char* data, std::size_t size)
{
    return FFile ? std::fread(data, 1, size, FFile) : 0;
}

bool TBinaryFile::Seek(std::uint64_t offset)
{
#ifdef _WIN32
    return FFile && _fseeki64(FFile, std::int64_t(offset), SEEK_SET) == 0;
#else
    return FFile && fseeko(FFile, off_t(offset), SEEK_SET) == 0;
#endif
}

bool TBinaryFile::Write(const char* data, std::size_t size)
{
    return FFile && std::fwrite(data, 1, size, FFile) == size;
}

bool TBinaryFile::Failed() const
{
    // A file that was never opened counts as failed, so it cannot pass for an empty one.
    return !FFile || std::ferror(FFile) != 0;
}

bool TBinaryFile::Flush()
{
    return FFile && std::fflush(FFile) == 0;
}

bool TBinaryFile::Close()
{
    // Closing twice is harmless, which lets error handlers close without knowing how far the work
    // came.
    if (!FFile) return true;
    const bool saved = std::fclose(FFile) == 0;
    // fclose gives up the stream even when it fails, so the pointer is cleared in both cases.
    FFile = nullptr;
    return saved;
}

std::optional<TFileFacts> FileFacts(const std::wstring& path, std::string* why)
{
#ifdef _WIN32
    struct _stat64 facts;
    const int failed = _wstat64(path.c_str(), &facts);
#else
    struct stat facts;
    const int failed = stat(Utf8FromWide(path).c_str(), &facts);
#endif
    if (failed != 0) {
        // errno is read at once, before another library call can change it.
        if (why) *why = std::strerror(errno);
        return std::nullopt;
    }
    return TFileFacts{std::uint64_t(facts.st_size), std::time_t(facts.st_mtime)};
}

bool RemoveFile(const std::wstring& path)
{
#ifdef _WIN32
    // A file that was not there counts as removed.
    return _wremove(path.c_str()) == 0 || errno == ENOENT;
#else
    return std::remove(Utf8FromWide(path).c_str()) == 0 || errno == ENOENT;
#endif
}
