#pragma once
#include "engine/EntryFiles.h"

#include <windows.h>

#include <deque>
#include <memory>
#include <string>
#include <thread>

// The file entries of a package that are written under their part names and
// not yet in place. Each part file reaches the disk on a worker thread while
// the next entries are unpacked, and takes its target's name after that, in
// the order the entries came: the rename must not outrun the data, and a
// flush before each rename had the unpacking wait for the disk once per file.
// What still waits when the object goes (a stop, a failure) is deleted, its
// target left as it was.
class TPendingParts {
public:
    TPendingParts();
    ~TPendingParts();
    TPendingParts(const TPendingParts&) = delete;
    TPendingParts& operator=(const TPendingParts&) = delete;

    // Writes the entry's part file (as WritePart does) and queues it;
    // `attributes`, when given, last until the part is in place, and
    // `keepPrevious` is called then.
    TPlaceResult Write(TArchiveReader& reader, const TArchiveEntry& entry, const std::wstring& target,
                       TKnownFolders& folders, const TExtractProgress& progress, const TCreateFailure& createFailure,
                       std::unique_ptr<TKeptAttributes> attributes, TKeepPrevious keepPrevious);

    // Moves the oldest parts over their targets until at most `left` wait;
    // NotCreated when the failure answer gave up on one, which is then gone
    // as MovePartOverTarget leaves it. A part whose placing throws stays
    // first in line, for the next call to try again.
    TPlaceResult PlaceUntil(std::size_t left, const TCreateFailure& createFailure);

    // Whether a part for this target (in any letter case) is still waiting.
    bool Holds(const std::wstring& target) const;

private:
    struct TPart {
        std::wstring target;
        std::unique_ptr<TKeptAttributes> attributes;
        TKeepPrevious keepPrevious;
        void* handle = nullptr;  // a second handle of the written file, closed by the worker
        bool flushDone = false;
        bool flushed = false;
    };

    void FlushInTurn();

    std::deque<std::unique_ptr<TPart>> FWaiting;
    std::deque<TPart*> FToFlush;
    // The system's own lock and conditions: those of the C++ library are
    // built on semaphores here, a request to Wine's server at every signal.
    SRWLOCK FLock = SRWLOCK_INIT;
    CONDITION_VARIABLE FWork = CONDITION_VARIABLE_INIT;
    CONDITION_VARIABLE FFlushDone = CONDITION_VARIABLE_INIT;
    bool FEnding = false;
    std::thread FWorker;
};
