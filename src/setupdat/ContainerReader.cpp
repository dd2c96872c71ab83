#include "setupdat/ContainerReader.h"

#include "setupdat/UnicodeConvert.h"

#include <zip.h>
#include <zlib.h>

#include <memory>
#include <stdexcept>

namespace {
struct TArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

struct TEntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

struct TSourceFreer {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

using TArchive = std::unique_ptr<zip_t, TArchiveCloser>;

std::string ErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// A wrong traditional password passes the one-byte check once in 256 tries
// and only the checksum at the end of the data tells.
[[noreturn]] void ThrowEntryError(zip_error_t* error, const std::string& entryName)
{
    switch (zip_error_code_zip(error)) {
    case ZIP_ER_WRONGPASSWD: throw std::runtime_error("wrong password for entry " + entryName);
    case ZIP_ER_CRC:
        throw std::runtime_error("entry " + entryName + " fails its checksum: wrong password or damaged archive");
    default: throw std::runtime_error("cannot read entry " + entryName + ": " + zip_error_strerror(error));
    }
}

void AppendWithinLimit(std::string& bytes, const char* data, size_t size, const std::string& entryName)
{
    if (bytes.size() + size > MaxContainerEntrySize)
        throw std::runtime_error("entry " + entryName + " is larger than " +
                                 std::to_string(MaxContainerEntrySize >> 20) + " MiB");
    bytes.append(data, size);
}

std::string ReadOpenedEntry(zip_file_t* entry, const std::string& entryName)
{
    std::string bytes;
    char buffer[64 * 1024];
    for (;;) {
        zip_int64_t read = zip_fread(entry, buffer, sizeof buffer);
        if (read < 0) ThrowEntryError(zip_file_get_error(entry), entryName);
        if (read == 0) return bytes;
        AppendWithinLimit(bytes, buffer, size_t(read), entryName);
    }
}

std::string ReadEntry(zip_t* archive, zip_uint64_t index, zip_flags_t flags, const std::string& entryName,
                      const std::string& password)
{
    std::unique_ptr<zip_file_t, TEntryCloser> entry(
        zip_fopen_index_encrypted(archive, index, flags, password.c_str()));
    if (!entry) ThrowEntryError(zip_get_error(archive), entryName);
    return ReadOpenedEntry(entry.get(), entryName);
}

// Reads part of the plain data; a part is never checked against the CRC.
void AppendEntryRange(std::string& bytes, zip_t* archive, zip_uint64_t index, zip_uint64_t start,
                      zip_int64_t length, const std::string& entryName)
{
    std::unique_ptr<zip_source_t, TSourceFreer> source(zip_source_zip(archive, archive, index, 0, start, length));
    if (!source || zip_source_open(source.get()) < 0)
        ThrowEntryError(source ? zip_source_error(source.get()) : zip_get_error(archive), entryName);
    char buffer[64 * 1024];
    zip_int64_t read;
    while ((read = zip_source_read(source.get(), buffer, sizeof buffer)) > 0)
        AppendWithinLimit(bytes, buffer, size_t(read), entryName);
    if (read < 0) ThrowEntryError(zip_source_error(source.get()), entryName);
    zip_source_close(source.get());
}

std::string Inflate(const std::string& deflated, const std::string& entryName)
{
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) throw std::runtime_error("cannot start inflating " + entryName);
    std::unique_ptr<z_stream, decltype(&inflateEnd)> end(&stream, inflateEnd);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
    stream.avail_in = uInt(deflated.size());
    std::string bytes;
    char buffer[64 * 1024];
    int status;
    do {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            throw std::runtime_error("entry " + entryName + " is damaged: its compressed data does not inflate");
        AppendWithinLimit(bytes, buffer, sizeof buffer - stream.avail_out, entryName);
    } while (status != Z_STREAM_END);
    return bytes;
}

bool IsAes(zip_uint16_t method)
{
    return method == ZIP_EM_AES_128 || method == ZIP_EM_AES_192 || method == ZIP_EM_AES_256;
}

// libzip 1.7 takes the CRC field of an AE-2 entry, which AE-2 leaves zero
// because the AES authentication code protects the data, for a checksum and
// fails every such entry of 20 bytes or more (7-Zip writes AE-2). A deflated
// one is read decrypted but still compressed, which verifies the
// authentication code, and inflated here; a stored one is read in two parts,
// which skips the false check along with the authentication code, leaving the
// password verifier as the guard.
std::string ReadAe2Entry(zip_t* archive, zip_uint64_t index, const zip_stat_t& stat, const std::string& entryName,
                         const std::string& password)
{
    if (stat.comp_method == ZIP_CM_DEFLATE)
        return Inflate(ReadEntry(archive, index, ZIP_FL_COMPRESSED, entryName, password), entryName);
    if (stat.comp_method == ZIP_CM_STORE) {
        zip_set_default_password(archive, password.c_str());
        std::string bytes;
        AppendEntryRange(bytes, archive, index, 0, zip_int64_t(stat.size - 1), entryName);
        AppendEntryRange(bytes, archive, index, stat.size - 1, 1, entryName);
        return bytes;
    }
    throw std::runtime_error("entry " + entryName + " uses compression method " + std::to_string(stat.comp_method) +
                             ", which cannot be read together with AES");
}
}

std::string ReadContainerEntry(const std::wstring& archivePath, const std::string& entryName,
                               const std::string& password)
{
    // libzip takes UTF-8 file names on Windows too.
    std::string pathUtf8 = Utf8FromWide(archivePath);
    int openError = 0;
    TArchive archive(zip_open(pathUtf8.c_str(), ZIP_RDONLY, &openError));
    if (!archive)
        throw std::runtime_error("cannot open " + pathUtf8 + " as a ZIP archive: " + ErrorText(openError));

    zip_int64_t found = zip_name_locate(archive.get(), entryName.c_str(), ZIP_FL_NOCASE);
    if (found < 0) throw std::runtime_error("entry " + entryName + " not found in " + pathUtf8);
    auto index = zip_uint64_t(found);

    zip_stat_t stat;
    if (zip_stat_index(archive.get(), index, 0, &stat) < 0) ThrowEntryError(zip_get_error(archive.get()), entryName);
    constexpr zip_uint64_t needed = ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD;
    if ((stat.valid & needed) == needed && IsAes(stat.encryption_method) && stat.crc == 0 && stat.size >= 20)
        return ReadAe2Entry(archive.get(), index, stat, entryName, password);
    return ReadEntry(archive.get(), index, 0, entryName, password);
}
