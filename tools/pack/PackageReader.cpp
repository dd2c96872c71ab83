#include "PackageReader.h"

#include "ZipArchive.h"

#include <zlib.h>

#include <array>

namespace {
using TBuffer = std::array<char, 64 * 1024>;

bool IsAes(zip_uint16_t method)
{
    return method == ZIP_EM_AES_128 || method == ZIP_EM_AES_192 || method == ZIP_EM_AES_256;
}

// Raw deflate data fed piece by piece; counts what it unpacks.
class TInflater {
public:
    TInflater(const TZipArchive& archive, const std::string& entryName) : FArchive(archive), FEntryName(entryName)
    {
        if (inflateInit2(&FStream, -MAX_WBITS) != Z_OK) Fail("cannot start inflating");
    }
    ~TInflater() { inflateEnd(&FStream); }
    TInflater(const TInflater&) = delete;
    TInflater& operator=(const TInflater&) = delete;

    void Feed(const char* data, std::size_t size)
    {
        FStream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        FStream.avail_in = uInt(size);
        while (FStream.avail_in > 0 && !FEnded) {
            TBuffer out;
            FStream.next_out = reinterpret_cast<Bytef*>(out.data());
            FStream.avail_out = uInt(out.size());
            const int status = inflate(&FStream, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END)
                Fail("compressed data does not inflate");
            FEnded = status == Z_STREAM_END;
            FUnpacked += out.size() - FStream.avail_out;
        }
    }

    std::uint64_t Finish()
    {
        if (!FEnded) Fail("compressed data ends early");
        return FUnpacked;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const
    {
        zip_error_t error;
        zip_error_init_with_code(&error, ZIP_ER_COMPRESSED_DATA);
        FArchive.ThrowError("entry " + FEntryName + ": " + what, &error);
    }

    const TZipArchive& FArchive;
    const std::string& FEntryName;
    z_stream FStream{};
    bool FEnded = false;
    std::uint64_t FUnpacked = 0;
};

template <class TConsume>
void ReadFile(const TZipArchive& archive, zip_file_t* file, const std::string& entryName, TConsume consume)
{
    TBuffer buffer;
    for (;;) {
        const zip_int64_t read = zip_fread(file, buffer.data(), buffer.size());
        if (read < 0) archive.ThrowError("cannot read entry " + entryName, zip_file_get_error(file));
        if (read == 0) return;
        consume(buffer.data(), std::size_t(read));
    }
}

TZipFile OpenEntry(const TZipArchive& archive, zip_uint64_t index, zip_flags_t flags, const std::string& entryName,
                   const std::string& password)
{
    TZipFile file(zip_fopen_index_encrypted(archive.Handle(), index, flags, password.c_str()));
    if (!file) archive.ThrowLastError("cannot open entry " + entryName);
    return file;
}

std::uint64_t ReadEntry(const TZipArchive& archive, zip_uint64_t index, const std::string& entryName,
                        const std::string& password)
{
    TZipFile file = OpenEntry(archive, index, 0, entryName, password);
    std::uint64_t size = 0;
    ReadFile(archive, file.get(), entryName, [&](const char*, std::size_t count) { size += count; });
    return size;
}

// Part of the plain data of a stored entry; a part is never held against the checksum.
std::uint64_t ReadRange(const TZipArchive& archive, zip_uint64_t index, zip_uint64_t start, zip_int64_t length,
                        const std::string& entryName)
{
    TZipSource source(zip_source_zip(archive.Handle(), archive.Handle(), index, 0, start, length));
    if (!source) archive.ThrowLastError("cannot open entry " + entryName);
    if (zip_source_open(source.get()) < 0)
        archive.ThrowError("cannot open entry " + entryName, zip_source_error(source.get()));
    TBuffer buffer;
    std::uint64_t size = 0;
    zip_int64_t read;
    while ((read = zip_source_read(source.get(), buffer.data(), buffer.size())) > 0) size += zip_uint64_t(read);
    if (read < 0) archive.ThrowError("cannot read entry " + entryName, zip_source_error(source.get()));
    zip_source_close(source.get());
    return size;
}

// AE-2 leaves the CRC field zero, the authentication code protecting the
// data instead, but libzip 1.7 takes that zero for a checksum and fails every
// such entry of 20 bytes or more (7-Zip writes AE-2). A deflated one is read
// decrypted but still compressed, which checks the authentication code, and
// inflated here; a stored one is read in two parts, which skips the false
// check, leaving the password verifier as the guard.
std::uint64_t ReadAe2Entry(const TZipArchive& archive, zip_uint64_t index, const zip_stat_t& stat,
                           const std::string& entryName, const std::string& password)
{
    if (stat.comp_method == ZIP_CM_DEFLATE) {
        TZipFile file = OpenEntry(archive, index, ZIP_FL_COMPRESSED, entryName, password);
        TInflater inflater(archive, entryName);
        ReadFile(archive, file.get(), entryName,
                 [&](const char* data, std::size_t count) { inflater.Feed(data, count); });
        return inflater.Finish();
    }
    if (stat.comp_method == ZIP_CM_STORE) {
        zip_set_default_password(archive.Handle(), password.c_str());
        return ReadRange(archive, index, 0, zip_int64_t(stat.size - 1), entryName) +
               ReadRange(archive, index, stat.size - 1, 1, entryName);
    }
    zip_error_t error;
    zip_error_init_with_code(&error, ZIP_ER_COMPNOTSUPP);
    archive.ThrowError("entry " + entryName + " uses compression method " + std::to_string(stat.comp_method) +
                           " together with AES",
                       &error);
}

bool NeedsAe2Workaround(const zip_stat_t& stat)
{
    constexpr zip_uint64_t needed = ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD;
    return (stat.valid & needed) == needed && IsAes(stat.encryption_method) && stat.crc == 0 && stat.size >= 20;
}

void CheckSize(const TZipArchive& archive, const zip_stat_t& stat, std::uint64_t read, const std::string& entryName)
{
    if ((stat.valid & ZIP_STAT_SIZE) && read != stat.size) {
        zip_error_t error;
        zip_error_init_with_code(&error, ZIP_ER_INCONS);
        archive.ThrowError("entry " + entryName + " unpacks to " + std::to_string(read) + " bytes instead of " +
                               std::to_string(stat.size),
                           &error);
    }
}
}

TPackageSummary ReadWholePackage(const std::wstring& path, const std::string& password)
{
    TZipArchive archive(path, TZipArchive::TMode::Read);
    const zip_int64_t count = zip_get_num_entries(archive.Handle(), 0);
    if (count < 0) archive.ThrowLastError("cannot list the entries");

    TPackageSummary summary;
    for (zip_uint64_t index = 0; index < zip_uint64_t(count); ++index) {
        zip_stat_t stat;
        if (zip_stat_index(archive.Handle(), index, 0, &stat) < 0)
            archive.ThrowLastError("cannot read entry number " + std::to_string(index + 1));
        const std::string entryName = (stat.valid & ZIP_STAT_NAME) ? stat.name : "number " + std::to_string(index + 1);
        const std::uint64_t read = NeedsAe2Workaround(stat) ? ReadAe2Entry(archive, index, stat, entryName, password)
                                                            : ReadEntry(archive, index, entryName, password);
        CheckSize(archive, stat, read, entryName);
        const bool isFolder = !entryName.empty() && entryName.back() == '/' && read == 0;
        ++(isFolder ? summary.Folders : summary.Files);
        summary.Bytes += read;
    }
    return summary;
}
