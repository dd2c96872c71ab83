#pragma once
#include "setupdat/WinZipAesKeysAhead.h"
#include "setupdat/ZipEntryName.h"
#include "setupdat/ZipHandles.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A time as the ZIP format keeps it: local time, two-second steps.
struct TDosDateTime {
    std::uint16_t date = 0;
    std::uint16_t time = 0;
};

// One entry of an archive as it is stored.
struct TArchiveEntry {
    std::uint64_t index = 0;
    std::wstring name;  // the stored path as Windows readers read it, folders divided by slashes; a folder entry ends in one
    std::uint64_t size = 0;
    TDosDateTime modified;
    std::optional<std::uint32_t> crc;  // of the plain bytes, when the archive tells it

    bool IsFolder() const { return !name.empty() && (name.back() == L'/' || name.back() == L'\\'); }
    // The part after the last folder delimiter.
    std::wstring FileName() const;
};

// The file that an entry was to be written to could not be created: the
// folder is missing or read-only, or a file of that name is held open.
class TEntryFileNotCreated : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether the file holds exactly the entry's plain bytes: the same size and
// the same CRC-32. False when the file cannot be read or the entry has no CRC.
bool FileHoldsEntry(const std::wstring& file, const TArchiveEntry& entry);

// Asked after each piece of an entry is written: how far it is, out of how
// much; false stops the extraction of the entry.
using TExtractProgress = std::function<bool(std::uint64_t done, std::uint64_t size)>;

// The file an entry was written to, open for writing.
using TWrittenFile = std::function<void(std::FILE* file)>;

// An archive opened for reading, with its entries listed in stored order.
class TArchiveReader {
public:
    // The password is used as it is, as bytes; names without a UTF-8 mark are
    // read in the OEM code page. Throws std::runtime_error naming the archive
    // when it cannot be opened as a ZIP archive.
    TArchiveReader(const std::wstring& archive, std::string password, const TOemCodePage& oem);

    const std::vector<TArchiveEntry>& Entries() const { return FEntries; }

    // The entries (their indices) that are to be extracted from now on, in
    // this order: the keys of the encrypted ones are derived on a second
    // thread while the one before is written. Entries extracted in another
    // order are extracted all the same, without that help.
    void WillExtract(std::vector<std::uint64_t> indices);

    // Writes the entry's plain bytes to a new file at `file`, replacing one of
    // that name. False when the progress asked to stop. Whenever it does not
    // return true, no file is left at `file`. Throws TEntryFileNotCreated when
    // the file cannot be created, TZipEntryError for an entry that cannot be
    // read (damage, a wrong password) and std::runtime_error when writing fails.
    // `finish` gets the complete file, its bytes handed to the system, before
    // it is closed; what it throws fails the extraction.
    bool ExtractToFile(const TArchiveEntry& entry, const std::wstring& file, const TExtractProgress& progress,
                       const TWrittenFile& finish = {});

private:
    std::string FPath;
    TZipHandle FArchive;
    std::string FPassword;
    std::vector<TArchiveEntry> FEntries;
    std::optional<TWinZipAesKeysAhead> FKeysAhead;
};
