/*
 * Adds entries to an open libzip archive, handing over data sources whose content libzip reads
 * only when the archive is closed. Bytes and files each become a TZipSource and then share
 * AddEncrypted, which adds the entry and sets its compression and encryption. Failures leave as
 * exceptions.
 */
#include "EncryptedEntries.h"

#include "setupdat/NativePath.h"

#include <cstdlib>
#include <cstring>

namespace {
// Entry names are UTF-8 and flagged as such, so Czech names survive every reader.
constexpr zip_flags_t NameFlags = ZIP_FL_ENC_UTF_8;

// NameFlags does not include ZIP_FL_OVERWRITE, so a second entry with the same name is an error
// and does not replace the first.
void AddEncrypted(TZipArchive& archive, const std::string& entryName, TZipSource source, const std::string& password)
{
    const zip_int64_t index = zip_file_add(archive.Handle(), entryName.c_str(), source.get(), NameFlags);
    if (index < 0) archive.ThrowLastError("cannot add " + entryName);
    // libzip owns the source once zip_file_add has succeeded. Released earlier, it would leak on
    // failure; not released at all, it would be freed twice.
    source.release();
    const auto entry = zip_uint64_t(index);
    if (zip_set_file_compression(archive.Handle(), entry, ZIP_CM_DEFLATE, 9) < 0)
        archive.ThrowLastError("cannot set compression of " + entryName);
    if (zip_file_set_encryption(archive.Handle(), entry, ZIP_EM_AES_256, password.c_str()) < 0)
        archive.ThrowLastError("cannot encrypt " + entryName);
}
}

void AddEncryptedBytes(TZipArchive& archive, const std::string& entryName, const std::string& bytes,
                       const std::string& password)
{
    // libzip reads the data only when the archive is closed; it frees this copy then.
    void* copy = std::malloc(bytes.empty() ? 1 : bytes.size());
    // One byte is requested for empty data because malloc(0) may return null, which would look
    // like lack of memory here.
    if (!copy) throw TToolError("out of memory for " + entryName);
    std::memcpy(copy, bytes.data(), bytes.size());
    TZipSource source(zip_source_buffer(archive.Handle(), copy, bytes.size(), 1));
    if (!source) {
        // Until a source exists the copy is still ours; afterwards the last argument, 1, makes
        // libzip release it with free, hence malloc above.
        std::free(copy);
        archive.ThrowLastError("cannot take the data of " + entryName);
    }
    AddEncrypted(archive, entryName, std::move(source), password);
}

void AddEncryptedFile(TZipArchive& archive, const std::string& entryName, const std::wstring& filePath,
                      const std::string& password)
{
    // Covers the file from offset 0 to its end. The file must stay in place, unchanged, until the
    // archive is closed.
    TZipSource source(zip_source_file(archive.Handle(), Utf8Path(filePath).c_str(), 0, -1));
    if (!source) archive.ThrowLastError("cannot read " + Utf8Path(filePath));
    AddEncrypted(archive, entryName, std::move(source), password);
}

void AddFolder(TZipArchive& archive, const std::string& entryName)
{
    if (zip_dir_add(archive.Handle(), entryName.c_str(), NameFlags) < 0)
        archive.ThrowLastError("cannot add folder " + entryName);
}

void RequireAesSupport()
{
    if (!zip_encryption_method_supported(ZIP_EM_AES_256, 1))
        throw TToolError("this build of libzip cannot write AES-256 encrypted entries");
}
