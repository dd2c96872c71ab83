#include "engine/ZipWriter.h"

#include "base/UnicodeConvert.h"
#include "engine/BinaryFile.h"
#include "engine/DeflatePieces.h"
#include "engine/ParallelDeflate.h"
#include "setupdat/ZipHandles.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <exception>
#include <optional>

namespace {
// libzip on Windows reports Win32 codes it has no errno for as 10000 + code;
// a full disk comes as ERROR_DISK_FULL (ENOSPC) or as ERROR_HANDLE_DISK_FULL.
constexpr int kWin32HandleDiskFull = 10000 + 39;

bool IsDiskFullCode(zip_error_t* error)
{
    if (zip_error_system_type(error) != ZIP_ET_SYS) return false;
    const int code = zip_error_code_system(error);
    return code == ENOSPC || code == kWin32HandleDiskFull;
}

// How much is read between two looks at the free space of the archive's drive,
// and what libzip and zlib may hold back beyond that before it reaches the disk.
constexpr std::uint64_t kSpaceSampleBytes = 256 * 1024;
constexpr std::uint64_t kUnwrittenMargin = 1024 * 1024;

std::string PathText(const std::wstring& path)
{
    return Utf8FromWide(path);
}

// The folder part of a file's path, without its last delimiter.
std::wstring FolderOf(const std::wstring& file)
{
    const std::size_t last = file.find_last_of(L"\\/");
    return last == std::wstring::npos ? L"." : file.substr(0, last);
}

std::string EntryNameUtf8(std::wstring name)
{
    std::replace(name.begin(), name.end(), L'\\', L'/');
    return Utf8FromWide(name);
}

// A piece not yet deflated is waited for in slices this long, so that the
// window keeps being served and a stop is seen while the threads work. Short:
// a message sent to the window (another program reading its controls, one
// message per control) is answered only between two slices, as it was between
// two blocks read when the files were deflated on this thread.
constexpr std::chrono::milliseconds kWaitSlice{5};

// What libzip is told of the deflated data it copies: the level's bits in the
// entry's flags, as its own deflate at level 9 sets them.
constexpr zip_uint16_t kDeflateLevelBits = 0x0006;
constexpr zip_uint16_t kMaximumCompression = 1 << 1;
constexpr zip_uint8_t kVersionForDeflate = 20;

// The archive being written and the state its sources share. The files are
// deflated ahead by worker threads (TParallelDeflate); libzip reads the
// sources only in zip_close, one after the other in entry order, and copies
// the deflated pieces as they come, which is where progress and stop are
// served on the caller's thread.
class TWriter {
public:
    TWriter(const std::vector<TArchiveItem>& items, TArchiveProgress& progress) : FItems(items), FProgress(progress)
    {
        zip_error_init(&FError);
        FEntries.reserve(items.size());
    }
    ~TWriter() { zip_error_fini(&FError); }
    TWriter(const TWriter&) = delete;
    TWriter& operator=(const TWriter&) = delete;

    TArchiveResult Write(const std::wstring& archivePath)
    {
        FOutputFolder = FolderOf(archivePath);
        int code = 0;
        TZipHandle archive(zip_open(PathText(archivePath).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
        if (!archive) return Failed("cannot create " + PathText(archivePath) + ": " + CodeText(code));
        for (std::size_t i = 0; i < FItems.size(); ++i)
            if (auto failure = Add(archive.get(), i)) return *failure;
        StartDeflating();
        if (zip_close(archive.get()) == 0) {
            archive.release();
            return {};
        }
        if (FEscaped) std::rethrow_exception(FEscaped);
        if (FStopped) return {TArchiveStatus::Stopped, "stopped while packing " + PathText(Current().source)};
        zip_error_t* error = zip_get_error(archive.get());
        if (FSourceError) return Failed("cannot read " + PathText(Current().source) + ": " + FSourceError->message);
        const std::string reason = "cannot write " + PathText(archivePath) + ": " + zip_error_strerror(error);
        return {IsDiskFull(error) ? TArchiveStatus::DiskFull : TArchiveStatus::Failed, reason};
    }

private:
    // A short write on Windows (Wine's, when the drive fills mid-write) comes
    // with whatever error code was left before, so the code alone does not
    // tell. A write that failed while the drive had no more room than the data
    // read since it was last measured did so for lack of space.
    bool IsDiskFull(zip_error_t* error) const
    {
        if (IsDiskFullCode(error)) return true;
        return zip_error_code_zip(error) == ZIP_ER_WRITE && FAvailable &&
               *FAvailable <= FReadSinceMeasured + kUnwrittenMargin;
    }

    void MeasureSpace()
    {
        if (const std::optional<std::uint64_t> available = FProgress.FreeSpace(FOutputFolder)) FAvailable = available;
        FReadSinceMeasured = 0;
    }

    struct TSourceFailure {
        std::string message;
    };

    // What one entry's source knows of its file; the callback's state. The
    // size found before packing stands until the last piece is copied, then
    // the bytes read and their checksum.
    struct TEntry {
        TWriter* writer;
        std::size_t index;
        std::uint64_t size;
        std::uint64_t bytesRead = 0;
        std::uint32_t crc = 0;
        bool complete = false;
    };

    static TArchiveResult Failed(std::string reason) { return {TArchiveStatus::Failed, std::move(reason)}; }

    static std::string CodeText(int code)
    {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        return text;
    }

    const TArchiveItem& Current() const { return FItems[FCurrent]; }

    // The size and time are taken now, so that a file that is missing fails
    // before anything is written.
    std::optional<TArchiveResult> Add(zip_t* archive, std::size_t index)
    {
        const TArchiveItem& item = FItems[index];
        std::string why;
        const std::optional<TFileFacts> facts = FileFacts(item.source, &why);
        if (!facts) return Failed("cannot read " + PathText(item.source) + ": " + why);
        const std::uint64_t size = facts->size;
        const std::time_t modified = facts->modified;
        FEntries.push_back({this, index, size});

        TZipSource source(zip_source_function(archive, &TWriter::SourceCallback, &FEntries.back()));
        if (!source) return Failed(std::string("cannot add a file: ") + zip_error_strerror(zip_get_error(archive)));
        const std::string name = EntryNameUtf8(item.entryName);
        const zip_int64_t entry = zip_file_add(archive, name.c_str(), source.get(), ZIP_FL_ENC_UTF_8);
        if (entry < 0) return Failed("cannot add " + name + ": " + zip_error_strerror(zip_get_error(archive)));
        source.release();
        if (zip_set_file_compression(archive, zip_uint64_t(entry), ZIP_CM_DEFLATE, 9) < 0 ||
            zip_file_set_mtime(archive, zip_uint64_t(entry), modified, 0) < 0)
            return Failed("cannot add " + name + ": " + zip_error_strerror(zip_get_error(archive)));
        return std::nullopt;
    }

    void StartDeflating()
    {
        std::vector<std::uint64_t> sizes;
        for (const TEntry& entry : FEntries) {
            FSources.push_back(FItems[entry.index].source);
            sizes.push_back(entry.size);
        }
        FDeflate.emplace(FSources, CutIntoPieces(sizes), DeflateThreadCount());
    }

    static zip_int64_t SourceCallback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        TEntry& entry = *static_cast<TEntry*>(state);
        return entry.writer->OnSource(entry, data, length, command);
    }

    // No exception may go back into libzip: one is kept and thrown again
    // once zip_close has given up.
    zip_int64_t OnSource(TEntry& entry, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        try {
            switch (command) {
            case ZIP_SOURCE_OPEN: return Open(entry);
            case ZIP_SOURCE_READ: return Read(entry, static_cast<unsigned char*>(data), length);
            case ZIP_SOURCE_CLOSE: return 0;
            case ZIP_SOURCE_STAT: return Stat(entry, static_cast<zip_stat_t*>(data));
            case ZIP_SOURCE_GET_FILE_ATTRIBUTES: return Attributes(static_cast<zip_file_attributes_t*>(data));
            case ZIP_SOURCE_ERROR: return zip_error_to_data(&FError, data, length);
            case ZIP_SOURCE_FREE: return 0;
            case ZIP_SOURCE_SUPPORTS:
                return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                      ZIP_SOURCE_STAT, ZIP_SOURCE_GET_FILE_ATTRIBUTES,
                                                      ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
            default: return Fail(ZIP_ER_OPNOTSUPP, 0);
            }
        } catch (...) {
            FEscaped = std::current_exception();
            return Fail(ZIP_ER_CANCELLED, 0);
        }
    }

    zip_int64_t Open(TEntry& entry)
    {
        FCurrent = entry.index;
        FDone = 0;
        FPiece.reset();
        FPieceCopied = 0;
        MeasureSpace();
        FProgress.FileStarted(FCurrent, Current());
        if (FProgress.StopRequested()) Stop();
        return FStopped ? -1 : 0;
    }

    // Hands libzip the entry's deflated pieces as they are ready, as they are.
    zip_int64_t Read(TEntry& entry, unsigned char* data, zip_uint64_t length)
    {
        while (!FPiece || FPieceCopied == FPiece->data.size()) {
            if (FPiece && FPiece->piece.lastOfFile) return 0;
            if (!TakePiece(entry)) return -1;
        }
        const std::size_t count = std::size_t(std::min<zip_uint64_t>(length, FPiece->data.size() - FPieceCopied));
        std::memcpy(data, FPiece->data.data() + FPieceCopied, count);
        FPieceCopied += count;
        return zip_int64_t(count);
    }

    // False when the stop came or the file could not be read.
    bool TakePiece(TEntry& entry)
    {
        for (;;) {
            FPiece = FDeflate->TakeNext(kWaitSlice);
            if (FPiece) break;
            FProgress.FileBytes(FDone, entry.size);
            if (FProgress.StopRequested()) return Stop();
        }
        FPieceCopied = 0;
        if (!FPiece->error.empty()) return SourceFailed(FPiece->error);
        entry.crc = std::uint32_t(crc32_combine(entry.crc, FPiece->crc, z_off_t(FPiece->bytesRead)));
        entry.bytesRead += FPiece->bytesRead;
        entry.complete = FPiece->piece.lastOfFile;
        FDone += FPiece->bytesRead;
        FReadSinceMeasured += FPiece->bytesRead;
        if (FReadSinceMeasured >= kSpaceSampleBytes) MeasureSpace();
        FProgress.FileBytes(FDone, entry.size);
        if (FProgress.StopRequested()) return Stop();
        return true;
    }

    static zip_int64_t Stat(const TEntry& entry, zip_stat_t* stat)
    {
        zip_stat_init(stat);
        stat->size = entry.complete ? entry.bytesRead : entry.size;
        stat->comp_method = ZIP_CM_DEFLATE;
        stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD;
        if (entry.complete) {
            stat->crc = entry.crc;
            stat->valid |= ZIP_STAT_CRC;
        }
        return sizeof(zip_stat_t);
    }

    static zip_int64_t Attributes(zip_file_attributes_t* attributes)
    {
        zip_file_attributes_init(attributes);
        attributes->valid |= ZIP_FILE_ATTRIBUTES_VERSION_NEEDED | ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
        attributes->version_needed = kVersionForDeflate;
        attributes->general_purpose_bit_mask = kDeflateLevelBits;
        attributes->general_purpose_bit_flags = kMaximumCompression;
        return sizeof(zip_file_attributes_t);
    }

    bool Stop()
    {
        FStopped = true;
        Fail(ZIP_ER_CANCELLED, 0);
        return false;
    }

    bool SourceFailed(const std::string& message)
    {
        FSourceError = TSourceFailure{message};
        Fail(ZIP_ER_READ, 0);
        return false;
    }

    zip_int64_t Fail(int zipCode, int systemCode)
    {
        zip_error_set(&FError, zipCode, systemCode);
        return -1;
    }

    const std::vector<TArchiveItem>& FItems;
    TArchiveProgress& FProgress;
    std::vector<TEntry> FEntries;
    std::vector<std::wstring> FSources;
    std::wstring FOutputFolder;
    std::optional<std::uint64_t> FAvailable;
    std::uint64_t FReadSinceMeasured = 0;
    std::size_t FCurrent = 0;
    std::uint64_t FDone = 0;
    std::optional<TDeflatedPiece> FPiece;
    std::size_t FPieceCopied = 0;
    zip_error_t FError;
    bool FStopped = false;
    std::optional<TSourceFailure> FSourceError;
    std::exception_ptr FEscaped;
    // Last, so that its threads end before the state they read goes.
    std::optional<TParallelDeflate> FDeflate;
};

void RemoveArchive(const std::wstring& archive)
{
    RemoveFile(archive);
}
}

TArchiveResult WriteZipArchive(const std::wstring& archive, const std::vector<TArchiveItem>& items,
                               TArchiveProgress& progress)
{
    TWriter writer(items, progress);
    TArchiveResult result;
    try {
        result = writer.Write(archive);
    } catch (...) {
        RemoveArchive(archive);
        throw;
    }
    if (result.status != TArchiveStatus::Written) RemoveArchive(archive);
    return result;
}
