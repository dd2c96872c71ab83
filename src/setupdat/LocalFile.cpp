/*
 * Wraps the C runtime's file calls so that callers can use wide paths on each platform. Windows
 * takes such paths directly, while elsewhere they are converted to UTF-8 first. The functions that
 * take a path for reading close the file themselves; a FILE* returned by OpenLocalFile or
 * CreateLocalFile is the caller's to close.
 */
#include "setupdat/LocalFile.h"

#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "setupdat/Sha256.h"

#include <memory>
#include <vector>

#ifndef _WIN32
#include "base/UnicodeConvert.h"
#endif

namespace {

#ifdef _WIN32
std::FILE* OpenFile(const std::wstring& path, const wchar_t* mode)
{
    return _wfopen(path.c_str(), mode);
}
#else
std::FILE* OpenFile(const std::wstring& path, const wchar_t* mode)
{
    return std::fopen(Utf8FromWide(path).c_str(), Utf8FromWide(mode).c_str());
}
#endif

// unique_ptr calls this only for a non-null pointer, so a failed open does not reach fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

std::optional<std::string> FileSha256(const std::wstring& path)
{
    const std::unique_ptr<std::FILE, FileCloser> file(OpenFile(path, L"rb"));
    if (!file) return std::nullopt;
    TSha256 hash;
    std::vector<char> piece(1 << 20);
    while (const std::size_t read = std::fread(piece.data(), 1, piece.size(), file.get())) hash.Update(piece.data(), read);
    // fread gives 0 at the end and on an error alike; without this check a partly read file would
    // yield a digest.
    if (std::ferror(file.get())) return std::nullopt;
    return hash.HexDigest();
}

std::wstring JoinPath(const std::wstring& folder, const std::wstring& name)
{
    // Only the platform's own separator is recognised: on Windows a folder ending in a forward
    // slash gets a backslash as well.
    if (!folder.empty() && folder.back() == PathSeparator) return folder + name;
    return folder + PathSeparator + name;
}

#ifdef _WIN32

bool FileExists(const std::wstring& path)
{
    // The 64-bit variant, because installers larger than 2 GiB make the plain one fail.
    struct _stat64 status;
    return _wstat64(path.c_str(), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
}

void DeleteLocalFile(const std::wstring& path)
{
    _wremove(path.c_str());
}

bool EmptyLocalFile(std::FILE* file)
{
    // The order matters: bytes still buffered would land in the file after the cut if not flushed
    // first, and without the seek the next write would start at the old position.
    return std::fflush(file) == 0 && _chsize_s(_fileno(file), 0) == 0 && std::fseek(file, 0, SEEK_SET) == 0;
}

#else

bool FileExists(const std::wstring& path)
{
    struct stat status;
    return stat(Utf8FromWide(path).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

void DeleteLocalFile(const std::wstring& path)
{
    std::remove(Utf8FromWide(path).c_str());
}

bool EmptyLocalFile(std::FILE* file)
{
    return std::fflush(file) == 0 && ftruncate(fileno(file), 0) == 0 && std::fseek(file, 0, SEEK_SET) == 0;
}

#endif

std::optional<std::string> ReadFileBytes(const std::wstring& path, std::size_t maxSize)
{
    std::unique_ptr<std::FILE, FileCloser> file(OpenFile(path, L"rb"));
    if (!file) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    while (size_t count = std::fread(buffer, 1, sizeof buffer, file.get())) {
        // Subtracting cannot wrap, because bytes never grows past maxSize. With a limit of 100000,
        // a first piece of 65536 leaves 34464, and a larger second piece ends the read.
        if (count > maxSize - bytes.size()) return std::nullopt;
        bytes.append(buffer, count);
    }
    if (std::ferror(file.get())) return std::nullopt;
    return bytes;
}

std::FILE* OpenLocalFile(const std::wstring& path)
{
    return OpenFile(path, L"rb");
}

bool SeekLocalFile(std::FILE* file, std::uint64_t offset)
{
    // A larger offset would turn negative in the signed conversion below.
    if (offset > std::uint64_t(INT64_MAX)) return false;
#ifdef _WIN32
    return _fseeki64(file, std::int64_t(offset), SEEK_SET) == 0;
#else
    return fseeko(file, off_t(offset), SEEK_SET) == 0;
#endif
}

std::optional<std::uint64_t> LocalFileSize(std::FILE* file)
{
#ifdef _WIN32
    const std::int64_t size = _fseeki64(file, 0, SEEK_END) == 0 ? _ftelli64(file) : -1;
#else
    const std::int64_t size = fseeko(file, 0, SEEK_END) == 0 ? std::int64_t(ftello(file)) : -1;
#endif
    // Covers a failed seek and a failed tell. On success the position is left at the end, so seek
    // before reading.
    if (size < 0) return std::nullopt;
    return std::uint64_t(size);
}

std::FILE* CreateLocalFile(const std::wstring& path)
{
    return OpenFile(path, L"wb");
}
