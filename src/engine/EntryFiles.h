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

// Puts the entry at the target: a folder entry as a folder; a file entry is
// written under a temporary name in the target's folder, given the entry's
// time and then moved over the target, so that the target is never a part of
// a file; a replaced file keeps the name as the folder spelled it. Missing
// folders on the way are created; `folders` are those the run knows to be
// there, which are not looked at again. Stopped when the progress
// asked to stop, NotCreated when the failure answer gave up; either leaves no
// temporary file and the target as it was, but for a previous version that
// keepPrevious has taken: the target stays missing (and a part file that
// another program holds stays), for the journal's undo to set right, so a
// failure answer that gives up has to stop the run. An entry that cannot be
// read or a write that fails throws, also leaving no temporary file.
TPlaceResult PlaceEntry(TArchiveReader& reader, const TArchiveEntry& entry, const std::wstring& target,
                        TKnownFolders& folders, const TExtractProgress& progress, const TCreateFailure& createFailure,
                        const TKeepPrevious& keepPrevious = {});
