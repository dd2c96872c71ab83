#include "setupdat/ContainerReader.h"

#include "base/UnicodeConvert.h"
#include "setupdat/ZipEntryReader.h"
#include "setupdat/ZipHandles.h"

#include <stdexcept>

std::string ReadContainerEntry(const std::wstring& archivePath, const std::string& entryName,
                               const std::string& password)
{
    // libzip takes UTF-8 file names on Windows too.
    std::string pathUtf8 = Utf8FromWide(archivePath);
    int openError = 0;
    TZipHandle archive(zip_open(pathUtf8.c_str(), ZIP_RDONLY, &openError));
    if (!archive)
        throw std::runtime_error("cannot open " + pathUtf8 + " as a ZIP archive: " + ZipErrorText(openError));

    zip_int64_t found = zip_name_locate(archive.get(), entryName.c_str(), ZIP_FL_NOCASE);
    if (found < 0) throw std::runtime_error("entry " + entryName + " not found in " + pathUtf8);

    std::string bytes;
    ReadZipEntry(archive.get(), zip_uint64_t(found), password, [&](const char* data, std::size_t size) {
        if (bytes.size() + size > MaxContainerEntrySize)
            throw std::runtime_error("entry " + entryName + " is larger than " +
                                     std::to_string(MaxContainerEntrySize >> 20) + " MiB");
        bytes.append(data, size);
    });
    return bytes;
}
