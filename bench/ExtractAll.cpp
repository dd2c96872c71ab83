/*
 * Unpacks a package through one TArchiveReader in two passes over its entries: the first collects
 * the indexes of the files and announces them to the reader, the second creates folders and writes
 * files. Each file is extracted, stamped and renamed in that order, so its final name appears only
 * once content and time are complete. An exception ends the run midway and leaves the entries
 * already written in place.
 */
#include "ExtractAll.h"

#include "base/UnicodeConvert.h"
#include "engine/ArchivePath.h"
#include "engine/ArchiveReader.h"
#include "setupdat/NativePath.h"

#include <chrono>
#include <ctime>
#include <stdexcept>

namespace {
// The same suffix as the installer's, so that names as long as its are written.
constexpr const char* kPartSuffix = ".norvik-part";

// The entry's time is local time, as the installer reads it.
void SetEntryTime(const std::filesystem::path& file, const TDosDateTime& modified)
{
    std::tm local{};
    // The date's top seven bits count years from 1980, while tm_year counts from 1900: 0x5A21
    // gives 45 + 80 = 125, with month 1 and day 1, so 1 January 2025.
    local.tm_year = (modified.date >> 9) + 80;
    local.tm_mon = ((modified.date >> 5) & 0x0F) - 1;
    local.tm_mday = modified.date & 0x1F;
    local.tm_hour = modified.time >> 11;
    local.tm_min = (modified.time >> 5) & 0x3F;
    local.tm_sec = (modified.time & 0x1F) * 2;
    // A negative value makes mktime work out whether daylight saving applied on that date.
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    if (seconds == -1) return;  // a date the format cannot hold: the file keeps the time of its writing
    std::filesystem::last_write_time(
        file, std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(seconds)));
}
}

std::size_t ExtractAll(const std::filesystem::path& package, const std::string& password,
                       const std::filesystem::path& folder)
{
    TArchiveReader reader(WidePath(package), password, BuiltInOemCodePage());
    std::vector<std::uint64_t> files;
    for (const TArchiveEntry& entry : reader.Entries())
        if (!entry.IsFolder()) files.push_back(entry.index);
    reader.WillExtract(std::move(files));
    const std::wstring base = WidePath(folder);
    const TExtractProgress progress = [](std::uint64_t, std::uint64_t) { return true; };
    std::size_t written = 0;
    for (const TArchiveEntry& entry : reader.Entries()) {
        // The joined path serves only as a test, made before this entry touches the disk.
        if (!JoinArchivePath(base, entry.name))
            throw std::runtime_error("The entry " + Utf8FromWide(entry.name) + " would be written outside the folder");
        const std::filesystem::path target = folder / NativePath(entry.name);
        if (entry.IsFolder()) {
            std::filesystem::create_directories(target);
            continue;
        }
        // A file's folder may have no entry of its own, or a later one.
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::path part = target;
        part += kPartSuffix;
        reader.ExtractToFile(entry, WidePath(part), progress);
        SetEntryTime(part, entry.modified);
        std::filesystem::rename(part, target);
        ++written;
    }
    return written;
}
