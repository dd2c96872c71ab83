#pragma once
#include "engine/ArchiveReader.h"
#include "wizard/FolderCreation.h"

#include <functional>
#include <string>

// The Win32 side of putting archive entries into the target folder.

// True when the file exists but another process holds it so that it cannot
// be opened for reading and writing without sharing.
bool IsFileLocked(const std::wstring& path);

// True when the target exists with the entry's size and its last change falls
// on the same day as the entry's, as the user's short date format shows them.
bool IsUnchangedTarget(const std::wstring& target, const TArchiveEntry& entry);

// The attributes of an existing target, cleared to the archive attribute alone
// while the object lives (so that a read-only file can be replaced) and then
// given to whatever file is at the target's path.
class TKeptAttributes {
public:
    explicit TKeptAttributes(std::wstring target);
    // With the attributes the target had when they were read.
    TKeptAttributes(std::wstring target, unsigned long attributes);
    ~TKeptAttributes();
    TKeptAttributes(const TKeptAttributes&) = delete;
    TKeptAttributes& operator=(const TKeptAttributes&) = delete;

private:
    std::wstring FTarget;
    unsigned long FAttributes;
};

// Asked when the target file cannot be created; true to try again.
using TCreateFailure = std::function<bool(const std::wstring& target)>;

enum class TPlaceResult { Written, Stopped, NotCreated };

// The path with its file name as the folder spells it (an entry may name
// NORVIK.EXE Norvik.EXE); the path itself when there is no such file.
std::wstring AsSpelledOnDisk(const std::wstring& path);

// Called with an existing target just before the new file replaces it, to
// keep its previous version; returns the path the new file takes (the name as
// the folder spelled it); throws when it cannot.
using TKeepPrevious = std::function<std::wstring(const std::wstring& target)>;

// The name a file entry is written under before it takes the target's.
std::wstring PartFileOf(const std::wstring& target);

// Called with the handle of a written part file, its time set, while it is still open.
using TWrittenPart = std::function<void(void* handle)>;

// Writes a file entry's part file beside the target, with the entry's time;
// missing folders on the way are created (`folders` are those the run knows
// to be there, which are not looked at again). Stopped when the progress
// asked to stop, NotCreated when the failure answer gave up; either leaves no
// part file. An entry that cannot be read or a write that fails throws, also
// leaving no part file.
TPlaceResult WritePart(TArchiveReader& reader, const TArchiveEntry& entry, const std::wstring& target,
                       TKnownFolders& folders, const TExtractProgress& progress, const TCreateFailure& createFailure,
                       const TWrittenPart& written);

// Carries what was written to a part file to the disk; throws when it cannot.
void FlushPart(void* handle, const std::wstring& part);

// Moves the target's written part file over it, keepPrevious first taking the
// previous version; a replaced file keeps the name as the folder spelled it.
// NotCreated when the failure answer gave up, the part file deleted. Throws
// what keepPrevious throws, leaving the part file.
TPlaceResult MovePartOverTarget(const std::wstring& target, const TCreateFailure& createFailure,
                                const TKeepPrevious& keepPrevious);

// Puts the entry at the target: a folder entry as a folder; a file entry by
// its part file, which reaches the disk and then moves over the target, so
// that the target is never a part of a file. Stopped and NotCreated leave no
// part file and the target as it was, but for a previous version that
// keepPrevious has taken: the target stays missing (and a part file that
// another program holds stays), for the journal's undo to set right, so a
// failure answer that gives up has to stop the run. What throws leaves no
// part file either.
TPlaceResult PlaceEntry(TArchiveReader& reader, const TArchiveEntry& entry, const std::wstring& target,
                        TKnownFolders& folders, const TExtractProgress& progress, const TCreateFailure& createFailure,
                        const TKeepPrevious& keepPrevious = {});
