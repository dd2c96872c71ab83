/*
 * Lists a ZIP archive's entries once, when the reader is constructed, and later unpacks single
 * entries to disk by their index. Sizes, times and CRCs come from libzip, the names from a
 * separate reading of the stored ones, and the two are joined by position. Extraction streams an
 * entry through a callback into a TBinaryFile and deletes that file again on a stop or an error.
 * WillExtract is optional and helps only the extractions that follow it.
 */
#include "engine/ArchiveReader.h"

#include "base/UnicodeConvert.h"
#include "engine/BinaryFile.h"
#include "setupdat/ZipEntryReader.h"

#include <ctime>
#include <system_error>
#include <vector>

#include <zlib.h>

namespace {
// Thrown by the sink when the progress asks to stop; never leaves this file.
struct TExtractionStopped {};

// libzip hands the DOS time over as a time_t made from it as local time; the
// same local time gives the DOS fields back.
TDosDateTime DosDateTimeOf(std::time_t modified)
{
    std::tm local{};
#ifdef _WIN32
    if (localtime_s(&local, &modified) != 0) return {};
#else
    if (!localtime_r(&modified, &local)) return {};
#endif
    // DOS years count from 1980, so an earlier one would turn negative before the shift.
    if (local.tm_year < 80) return {0x21, 0};  // the format's first day, 1 January 1980
    // 15 March 2024, 13:45:31 gives the date (44 << 9) | (3 << 5) | 15 = 0x586F and the time (13
    // << 11) | (45 << 5) | 15 = 0x6DAF; the odd second is lost.
    return {std::uint16_t(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday),
            std::uint16_t((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2))};
}

}

std::wstring TArchiveEntry::FileName() const
{
    // A folder entry ends in a delimiter, so "Help/Img/" would give an empty name untrimmed; this
    // way it gives "Img".
    std::wstring trimmed = name;
    while (!trimmed.empty() && (trimmed.back() == L'/' || trimmed.back() == L'\\')) trimmed.pop_back();
    const std::size_t last = trimmed.find_last_of(L"/\\");
    return last == std::wstring::npos ? trimmed : trimmed.substr(last + 1);
}

TArchiveReader::TArchiveReader(const std::wstring& archive, std::string password, const TOemCodePage& oem)
    : FPath(Utf8FromWide(archive)), FPassword(std::move(password))
{
    int code = 0;
    FArchive.reset(zip_open(FPath.c_str(), ZIP_RDONLY, &code));
    if (!FArchive) throw std::runtime_error("Cannot open the archive " + Utf8FromWide(archive) + ": " + ZipErrorText(code));

    const zip_int64_t count = zip_get_num_entries(FArchive.get(), 0);
    // The names must come in libzip's entry order, since names[i] is paired with entry i below.
    const std::vector<TStoredEntryName> names = ReadStoredEntryNames(archive, zip_uint64_t(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(FArchive.get(), zip_uint64_t(i), 0, &stat) < 0)
            throw std::runtime_error("Cannot read entry number " + std::to_string(i + 1) + " of the archive " +
                                     Utf8FromWide(archive));
        TArchiveEntry entry;
        entry.index = zip_uint64_t(i);
        entry.name = ReadEntryName(names[std::size_t(i)], oem).text;
        // stat.valid tells which fields libzip filled in: an unknown size becomes 0, an unknown
        // time keeps zero fields and an unknown CRC stays empty, which makes FileHoldsEntry answer
        // false.
        entry.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
        if (stat.valid & ZIP_STAT_MTIME) entry.modified = DosDateTimeOf(stat.mtime);
        if (stat.valid & ZIP_STAT_CRC) entry.crc = stat.crc;
        FEntries.push_back(std::move(entry));
    }
}

void TArchiveReader::WillExtract(std::vector<std::uint64_t> indices)
{
    // A second call drops the keys planned by the first and starts over with the new list.
    FKeysAhead.emplace(FPath, FPassword, std::vector<zip_uint64_t>(indices.begin(), indices.end()));
}

bool FileHoldsEntry(const std::wstring& file, const TArchiveEntry& entry)
{
    if (!entry.crc || entry.IsFolder()) return false;
    TBinaryFile in(file, TBinaryFile::TMode::Read);
    if (!in.IsOpen()) return false;
    std::vector<char> piece(64 * 1024);
    std::uint64_t size = 0;
    uLong crc = crc32(0, nullptr, 0);
    while (const std::size_t got = in.Read(piece.data(), piece.size())) {
        size += got;
        // A file already longer than the entry cannot match, so the rest of it is not read.
        if (size > entry.size) return false;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(piece.data()), uInt(got));
    }
    // Read gives 0 at the end of the file and on an error alike; Failed tells the two apart.
    return !in.Failed() && size == entry.size && std::uint32_t(crc) == *entry.crc;
}

bool TArchiveReader::ExtractToFile(const TArchiveEntry& entry, const std::wstring& file,
                                   const TExtractProgress& progress, const TWrittenFile& finish)
{
    TBinaryFile out(file, TBinaryFile::TMode::Write);
    if (!out.IsOpen()) throw TEntryFileNotCreated("Cannot create the file " + Utf8FromWide(file));

    try {
        std::uint64_t done = 0;
        const auto write = [&](const char* data, std::size_t size) {
            // An exception is the way out of ReadZipEntry from inside the callback, for a failed
            // write as for a stop.
            if (!out.Write(data, size))
                throw std::runtime_error("Cannot write the file " + Utf8FromWide(file));
            done += size;
            if (progress && !progress(done, entry.size)) throw TExtractionStopped();
        };
        ReadZipEntry(FArchive.get(), entry.index, FPassword, write, FKeysAhead ? &*FKeysAhead : nullptr);
        if (finish) {
            // The bytes may still sit in the C library's buffer; `finish` works on the stream and
            // must find them with the system.
            if (!out.Flush()) throw std::runtime_error("Cannot write the file " + Utf8FromWide(file));
            finish(out.Stream());
        }
        // Closing can still fail to save buffered bytes, so its result counts. The second Close in
        // the handler then does nothing.
        if (!out.Close()) throw std::runtime_error("Cannot write the file " + Utf8FromWide(file));
    } catch (const TExtractionStopped&) {
        // Closed before the removal, because Windows does not delete a file that is still open
        // this way.
        out.Close();
        RemoveFile(file);
        return false;
    } catch (...) {
        out.Close();
        RemoveFile(file);
        throw;
    }
    return true;
}
