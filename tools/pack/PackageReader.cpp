/*
 * Reads a whole package as a test and sums up what it holds. Each entry passes through libzip's
 * metadata, the separately read stored name and a full unpacking, all matched by the same index.
 * Findings about names are collected in the summary, while a read failure or a wrong size throws
 * and ends the run.
 */
#include "PackageReader.h"

#include "ZipArchive.h"

#include "base/UnicodeConvert.h"
#include "setupdat/NativePath.h"
#include "setupdat/RelativePath.h"
#include "setupdat/ZipCentralDirectory.h"
#include "setupdat/ZipEntryReader.h"

namespace {
// Compares only when libzip reports a size as known. An entry declared as 10 bytes that yields 8
// throws, with ZIP_ER_INCONS supplied by hand because no libzip call has failed at this point.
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

// The callback discards the data, so only the byte count returned by ReadZipEntry is kept. Its
// error is rethrown with the archive's path in front and the same ZipCode, by which callers tell a
// wrong password from damage.
std::uint64_t ReadEntry(const TZipArchive& archive, zip_uint64_t index, const std::string& password)
{
    try {
        return ReadZipEntry(archive.Handle(), index, password, [](const char*, std::size_t) {});
    } catch (const TZipEntryError& error) {
        throw TZipError(Utf8Path(archive.Path()) + ": " + error.what(), error.ZipCode);
    }
}
}

TPackageSummary ReadWholePackage(const std::wstring& path, const std::string& password, const TOemCodePage& oem)
{
    TZipArchive archive(path, TZipArchive::TMode::Read);
    const zip_int64_t count = zip_get_num_entries(archive.Handle(), 0);
    // Must come before the cast to unsigned below, which would turn -1 into a huge count.
    if (count < 0) archive.ThrowLastError("cannot list the entries");
    const std::vector<TStoredEntryName> names = ReadStoredEntryNames(path, zip_uint64_t(count));

    TPackageSummary summary;
    for (zip_uint64_t index = 0; index < zip_uint64_t(count); ++index) {
        zip_stat_t stat;
        if (zip_stat_index(archive.Handle(), index, 0, &stat) < 0)
            archive.ThrowLastError("cannot read entry number " + std::to_string(index + 1));
        const TEntryName name = ReadEntryName(names[index], oem);
        const std::string entryName = Utf8FromWide(name.text);
        // Plain ASCII and flagged UTF-8 names leave no doubt about their reading, so only the
        // others are reported. Messages count entries from 1: index 0 is "entry 1".
        if (name.reading != TNameReading::Ascii && name.reading != TNameReading::Utf8Flag)
            summary.NameReadings.push_back("entry " + std::to_string(index + 1) + ": " +
                                           NameReadingText(name.reading, oem) + ": " + entryName);
        if (IsInInstallerFolder(name.text))
            summary.InstallerFolderEntries.push_back("entry " + std::to_string(index + 1) + ": " + entryName);
        const std::uint64_t read = ReadEntry(archive, index, password);
        CheckSize(archive, stat, read, entryName);
        // A folder needs both the trailing slash and no content: "docs/" with 0 bytes counts as a
        // folder, "docs/" with 5 bytes as a file.
        const bool isFolder = !entryName.empty() && entryName.back() == '/' && read == 0;
        ++(isFolder ? summary.Folders : summary.Files);
        summary.Bytes += read;
    }
    return summary;
}
