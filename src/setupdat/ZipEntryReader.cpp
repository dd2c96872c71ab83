#include "setupdat/ZipEntryReader.h"

#include "setupdat/ZipHandles.h"

#include <zlib.h>

#include <array>

namespace {
using TBuffer = std::array<char, 64 * 1024>;

[[noreturn]] void Fail(int zipCode, const std::string& message)
{
    throw TZipEntryError(message, zipCode);
}

[[noreturn]] void FailWith(zip_error_t* error, const std::string& entryName)
{
    const int code = zip_error_code_zip(error);
    switch (code) {
    case ZIP_ER_WRONGPASSWD: Fail(code, "wrong password for entry " + entryName);
    case ZIP_ER_CRC: Fail(code, "entry " + entryName + " fails its checksum: the password may be wrong or the entry damaged");
    default: Fail(code, "cannot read entry " + entryName + ": " + zip_error_strerror(error));
    }
}

// A wrong traditional password passes the one-byte check about once in 256
// tries; what it decrypts then is noise, which fails to inflate or fails the
// checksum at the end. Either way nobody can tell it from damage.
template <class TRead>
void ReadTraditionalEntry(const std::string& entryName, TRead read)
{
    try {
        read();
    } catch (const TZipEntryError& error) {
        if (error.ZipCode != ZIP_ER_ZLIB && error.ZipCode != ZIP_ER_COMPRESSED_DATA) throw;
        Fail(ZIP_ER_CRC, "entry " + entryName + " cannot be decrypted: the password may be wrong or the entry damaged");
    }
}

std::string EntryName(const zip_stat_t& stat, zip_uint64_t index)
{
    return (stat.valid & ZIP_STAT_NAME) ? stat.name : "number " + std::to_string(index + 1);
}

bool IsAes(zip_uint16_t method)
{
    return method == ZIP_EM_AES_128 || method == ZIP_EM_AES_192 || method == ZIP_EM_AES_256;
}

bool NeedsAe2Workaround(const zip_stat_t& stat)
{
    constexpr zip_uint64_t needed = ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD;
    return (stat.valid & needed) == needed && IsAes(stat.encryption_method) && stat.crc == 0 && stat.size >= 20;
}

TZipFile OpenEntry(zip_t* archive, zip_uint64_t index, zip_flags_t flags, const std::string& entryName,
                   const std::string& password)
{
    TZipFile file(zip_fopen_index_encrypted(archive, index, flags, password.c_str()));
    if (!file) FailWith(zip_get_error(archive), entryName);
    return file;
}

template <class TConsume>
void ReadFile(zip_file_t* file, const std::string& entryName, TConsume consume)
{
    TBuffer buffer;
    for (;;) {
        const zip_int64_t read = zip_fread(file, buffer.data(), buffer.size());
        if (read < 0) FailWith(zip_file_get_error(file), entryName);
        if (read == 0) return;
        consume(buffer.data(), std::size_t(read));
    }
}

// Part of the plain data of a stored entry; a part is never held against the checksum.
void ReadRange(zip_t* archive, zip_uint64_t index, zip_uint64_t start, zip_int64_t length,
               const std::string& entryName, const TZipEntrySink& sink)
{
    TZipSource source(zip_source_zip(archive, archive, index, 0, start, length));
    if (!source) FailWith(zip_get_error(archive), entryName);
    if (zip_source_open(source.get()) < 0) FailWith(zip_source_error(source.get()), entryName);
    TBuffer buffer;
    zip_int64_t read;
    while ((read = zip_source_read(source.get(), buffer.data(), buffer.size())) > 0)
        sink(buffer.data(), std::size_t(read));
    if (read < 0) FailWith(zip_source_error(source.get()), entryName);
    zip_source_close(source.get());
}

// Raw deflate data fed piece by piece, its output handed to the sink.
class TInflater {
public:
    TInflater(const std::string& entryName, const TZipEntrySink& sink) : FSink(sink)
    {
        if (inflateInit2(&FStream, -MAX_WBITS) != Z_OK) Fail(ZIP_ER_MEMORY, "cannot start inflating " + entryName);
    }
    ~TInflater() { inflateEnd(&FStream); }
    TInflater(const TInflater&) = delete;
    TInflater& operator=(const TInflater&) = delete;

    // False when the data does not inflate. Goes on while the output fills
    // the buffer, since zlib may hold output back with all input taken.
    bool Feed(const char* data, std::size_t size)
    {
        FStream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        FStream.avail_in = uInt(size);
        do {
            TBuffer out;
            FStream.next_out = reinterpret_cast<Bytef*>(out.data());
            FStream.avail_out = uInt(out.size());
            const int status = inflate(&FStream, Z_NO_FLUSH);
            if (status == Z_BUF_ERROR) return true;
            if (status != Z_OK && status != Z_STREAM_END) return false;
            FEnded = status == Z_STREAM_END;
            if (const std::size_t made = out.size() - FStream.avail_out; made > 0) FSink(out.data(), made);
        } while (!FEnded && (FStream.avail_in > 0 || FStream.avail_out == 0));
        return true;
    }

    bool Ended() const { return FEnded; }

private:
    const TZipEntrySink& FSink;
    z_stream FStream{};
    bool FEnded = false;
};

// AE-2 leaves the CRC field zero, the authentication code protecting the
// data instead, but libzip 1.7 takes that zero for a checksum and fails every
// such entry of 20 bytes or more (7-Zip writes AE-2). A deflated one is read
// decrypted but still compressed, which checks the authentication code, and
// inflated here; a stored one is read in two parts, which skips the false
// check along with the authentication code, leaving the password verifier as
// the guard.
void ReadAe2Entry(zip_t* archive, zip_uint64_t index, const zip_stat_t& stat, const std::string& entryName,
                  const std::string& password, const TZipEntrySink& sink)
{
    if (stat.comp_method == ZIP_CM_DEFLATE) {
        TZipFile file = OpenEntry(archive, index, ZIP_FL_COMPRESSED, entryName, password);
        TInflater inflater(entryName, sink);
        // Data that does not inflate is still read to its end, so that a
        // failing authentication code, the likelier cause, is what is reported.
        bool inflates = true;
        ReadFile(file.get(), entryName, [&](const char* data, std::size_t size) {
            if (inflates && !inflater.Ended()) inflates = inflater.Feed(data, size);
        });
        if (!inflates)
            Fail(ZIP_ER_COMPRESSED_DATA, "entry " + entryName + " is damaged: its compressed data does not inflate");
        if (!inflater.Ended())
            Fail(ZIP_ER_COMPRESSED_DATA, "entry " + entryName + " is damaged: its compressed data ends early");
        return;
    }
    if (stat.comp_method == ZIP_CM_STORE) {
        zip_set_default_password(archive, password.c_str());
        ReadRange(archive, index, 0, zip_int64_t(stat.size - 1), entryName, sink);
        ReadRange(archive, index, stat.size - 1, 1, entryName, sink);
        return;
    }
    Fail(ZIP_ER_COMPNOTSUPP, "entry " + entryName + " uses compression method " + std::to_string(stat.comp_method) +
                                 ", which cannot be read together with AES");
}
}

std::string ZipErrorText(int zipCode)
{
    zip_error_t error;
    zip_error_init_with_code(&error, zipCode);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

std::uint64_t ReadZipEntry(zip_t* archive, zip_uint64_t index, const std::string& password,
                           const TZipEntrySink& sink)
{
    zip_stat_t stat;
    if (zip_stat_index(archive, index, 0, &stat) < 0) FailWith(zip_get_error(archive), EntryName({}, index));
    const std::string entryName = EntryName(stat, index);
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
        // libzip answers an empty password with "Invalid argument", which tells nobody what is wrong.
        if (password.empty()) Fail(ZIP_ER_NOPASSWD, "entry " + entryName + " is encrypted and no password was given");
        // libzip 1.7 leaks the archive's file when asked to open such an entry.
        if (!zip_encryption_method_supported(stat.encryption_method, 0))
            Fail(ZIP_ER_ENCRNOTSUPP, "entry " + entryName + " uses encryption method " +
                                         std::to_string(stat.encryption_method) + ", which cannot be read");
    }

    std::uint64_t count = 0;
    const TZipEntrySink counted = [&](const char* data, std::size_t size) {
        count += size;
        sink(data, size);
    };
    if (NeedsAe2Workaround(stat)) {
        ReadAe2Entry(archive, index, stat, entryName, password, counted);
    } else {
        const auto readWhole = [&] {
            TZipFile file = OpenEntry(archive, index, 0, entryName, password);
            ReadFile(file.get(), entryName, counted);
        };
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method == ZIP_EM_TRAD_PKWARE)
            ReadTraditionalEntry(entryName, readWhole);
        else
            readWhole();
    }
    return count;
}
