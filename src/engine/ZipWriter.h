#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One file to pack: where it lies and the name it gets in the archive, a path
// relative to the archive's base folder with backslashes or slashes (stored
// with slashes, in UTF-8).
struct TArchiveItem {
    std::wstring source;
    std::wstring entryName;
};

// What the writer tells while it packs, and how it is asked to stop. The
// writer asks StopRequested when a file begins, after every piece of it that
// goes into the archive and, while the piece is still being deflated, every
// few thousandths of a second. All calls come on the caller's thread, from
// inside libzip: an exception thrown here ends the writing like any failure
// (the archive removed) and then passes on to the caller.
class TArchiveProgress {
public:
    virtual ~TArchiveProgress() = default;
    virtual void FileStarted(std::size_t index, const TArchiveItem& item) = 0;
    virtual void FileBytes(std::uint64_t done, std::uint64_t size) = 0;
    virtual bool StopRequested() = 0;
    // Free space for the archive in the folder, when the caller can tell: a
    // write that fails with too little left is then reported as a full disk
    // even where the system's error does not say so.
    virtual std::optional<std::uint64_t> FreeSpace(const std::wstring& /*folder*/) { return std::nullopt; }
};

enum class TArchiveStatus { Written, Stopped, DiskFull, Failed };

struct TArchiveResult {
    TArchiveStatus status = TArchiveStatus::Written;
    // Why it was not written, in English, naming the file; empty when written.
    std::string reason;
};

// Writes a new archive (replacing a file of the same name) holding the items in
// their order, deflated at a level that packs as tightly as zip -9, each with
// its file's time of last change. The files are deflated on as many threads as
// the processor has cores. Anything but Written leaves no file at the
// archive's path.
TArchiveResult WriteZipArchive(const std::wstring& archive, const std::vector<TArchiveItem>& items,
                               TArchiveProgress& progress);
