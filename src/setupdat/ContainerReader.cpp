/*
 * Reads single entries of a ZIP archive into memory. Both public functions convert the path to
 * UTF-8, open the archive read-only and leave the search and decryption to ReadNamedEntry. That
 * helper reports a missing entry as nothing, and its caller decides whether this is an error. A
 * signature is only returned beside its entry, not verified here.
 */
#include "setupdat/ContainerReader.h"

#include "base/UnicodeConvert.h"
#include "setupdat/ZipEntryReader.h"
#include "setupdat/ZipHandles.h"

#include <stdexcept>

namespace {
// libzip takes UTF-8 file names on Windows too.
TZipHandle OpenContainer(const std::string& pathUtf8)
{
    int openError = 0;
    TZipHandle archive(zip_open(pathUtf8.c_str(), ZIP_RDONLY, &openError));
    if (!archive)
        throw std::runtime_error("cannot open " + pathUtf8 + " as a ZIP archive: " + ZipErrorText(openError));
    return archive;
}

std::optional<std::string> ReadNamedEntry(zip_t* archive, const std::string& entryName, const std::string& password)
{
    zip_int64_t found = zip_name_locate(archive, entryName.c_str(), ZIP_FL_NOCASE);
    if (found < 0) return std::nullopt;
    std::string bytes;
    ReadZipEntry(archive, zip_uint64_t(found), password, [&](const char* data, std::size_t size) {
        // Counted on the unpacked bytes before each append, so an oversized entry stops the read
        // early.
        if (bytes.size() + size > MaxContainerEntrySize)
            throw std::runtime_error("entry " + entryName + " is larger than " +
                                     std::to_string(MaxContainerEntrySize >> 20) + " MiB");
        bytes.append(data, size);
    });
    return bytes;
}
}

std::string ReadContainerEntry(const std::wstring& archivePath, const std::string& entryName,
                               const std::string& password)
{
    const std::string pathUtf8 = Utf8FromWide(archivePath);
    // The temporary archive handle lives until the end of this statement, so it stays open during
    // the read.
    std::optional<std::string> bytes = ReadNamedEntry(OpenContainer(pathUtf8).get(), entryName, password);
    if (!bytes) throw std::runtime_error("entry " + entryName + " not found in " + pathUtf8);
    return std::move(*bytes);
}

TSignedEntry ReadSignedContainerEntry(const std::wstring& archivePath, const std::string& entryName,
                                      const std::string& password)
{
    const std::string pathUtf8 = Utf8FromWide(archivePath);
    const TZipHandle archive = OpenContainer(pathUtf8);
    std::optional<std::string> bytes = ReadNamedEntry(archive.get(), entryName, password);
    if (!bytes) throw std::runtime_error("entry " + entryName + " not found in " + pathUtf8);
    // A missing signature leaves the field empty instead of throwing; the same open archive serves
    // both reads.
    return {std::move(*bytes), ReadNamedEntry(archive.get(), SignatureEntryName(entryName), password)};
}
