/*
 * Writes entries to part files, lets a worker thread flush them to disk and moves them over their
 * targets in the order written. Write puts a part in two queues: FToFlush, from which the worker
 * takes it, and FWaiting, which owns it until PlaceUntil has moved it. FLock guards FToFlush,
 * FEnding and a part's flush result. FWaiting is also read without the lock, so Write, PlaceUntil
 * and Holds must be called from one thread.
 */
#include "engine/PendingParts.h"

#include "base/SamePath.h"
#include "base/Win32Error.h"

#include <algorithm>

namespace {
// FlushInTurn releases the lock by hand while one of these lives, and must hold it again before
// the scope ends.
class TLocked {
public:
    explicit TLocked(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
    ~TLocked() { ReleaseSRWLockExclusive(&lock_); }
    TLocked(const TLocked&) = delete;
    TLocked& operator=(const TLocked&) = delete;

private:
    SRWLOCK& lock_;
};
}

// The worker starts here and uses the lock and the queues at once, so those members must be
// initialised before FWorker.
TPendingParts::TPendingParts() : FWorker(&TPendingParts::FlushInTurn, this) {}

TPendingParts::~TPendingParts()
{
    {
        const TLocked locked(FLock);
        FEnding = true;
    }
    WakeConditionVariable(&FWork);
    FWorker.join();
    for (const std::unique_ptr<TPart>& part : FWaiting) DeleteFileW(PartFileOf(part->target).c_str());
}

void TPendingParts::FlushInTurn()
{
    const TLocked locked(FLock);
    for (;;) {
        while (!FEnding && FToFlush.empty()) SleepConditionVariableSRW(&FWork, &FLock, INFINITE, 0);
        // Empty here means ending; parts still queued by then are taken first, so that their
        // handles get closed.
        if (FToFlush.empty()) return;
        TPart* part = FToFlush.front();
        FToFlush.pop_front();
        // A part that is to be deleted need not reach the disk.
        const bool flush = !FEnding;
        // The flush runs unlocked so that Write can queue more meanwhile. The part stays alive, as
        // PlaceUntil waits for flushDone before dropping it.
        ReleaseSRWLockExclusive(&FLock);
        const bool flushed = flush && FlushFileBuffers(part->handle);
        CloseHandle(part->handle);
        AcquireSRWLockExclusive(&FLock);
        part->flushDone = true;
        part->flushed = flushed;
        WakeAllConditionVariable(&FFlushDone);
    }
}

TPlaceResult TPendingParts::Write(TArchiveReader& reader, const TArchiveEntry& entry, const std::wstring& target,
                                  TKnownFolders& folders, const TExtractProgress& progress,
                                  const TCreateFailure& createFailure, std::unique_ptr<TKeptAttributes> attributes,
                                  TKeepPrevious keepPrevious)
{
    auto part = std::make_unique<TPart>();
    // The duplicate keeps the file open for the worker's flush after WritePart has returned.
    const TWrittenPart handOver = [&](void* written) {
        if (!DuplicateHandle(GetCurrentProcess(), written, GetCurrentProcess(), &part->handle, 0, FALSE,
                             DUPLICATE_SAME_ACCESS))
            ThrowLastError(L"Cannot write the file " + PartFileOf(target));
    };
    TPlaceResult written = TPlaceResult::NotCreated;
    try {
        written = WritePart(reader, entry, target, folders, progress, createFailure, handOver);
    } catch (...) {
        // A failure after the hand-over: the second handle kept the part file from being deleted.
        if (part->handle) {
            CloseHandle(part->handle);
            DeleteFileW(PartFileOf(target).c_str());
        }
        throw;
    }
    if (written != TPlaceResult::Written) return written;
    part->target = target;
    part->attributes = std::move(attributes);
    part->keepPrevious = std::move(keepPrevious);
    {
        const TLocked locked(FLock);
        FToFlush.push_back(part.get());
        FWaiting.push_back(std::move(part));
    }
    WakeConditionVariable(&FWork);
    return TPlaceResult::Written;
}

// Places the oldest parts until at most `left` wait: with five waiting and `left` at 2, three are
// placed. A result other than Written ends the loop early, and that part leaves the queue too.
TPlaceResult TPendingParts::PlaceUntil(std::size_t left, const TCreateFailure& createFailure)
{
    while (FWaiting.size() > left) {
        TPart& part = *FWaiting.front();
        bool flushed = false;
        {
            const TLocked locked(FLock);
            while (!part.flushDone) SleepConditionVariableSRW(&FFlushDone, &FLock, INFINITE, 0);
            flushed = part.flushed;
        }
        // The worker's flush failed: once more here, where the failure can be told.
        if (!flushed) {
            const std::wstring name = PartFileOf(part.target);
            const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                            FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file == INVALID_HANDLE_VALUE) ThrowLastError(L"Cannot write the file " + name);
            try {
                FlushPart(file, name);
            } catch (...) {
                CloseHandle(file);
                throw;
            }
            CloseHandle(file);
            // Should the move throw, the part stays at the front, and the next call need not flush
            // it again.
            part.flushed = true;
        }
        const TPlaceResult placed = MovePartOverTarget(part.target, createFailure, part.keepPrevious);
        FWaiting.pop_front();
        if (placed != TPlaceResult::Written) return placed;
    }
    return TPlaceResult::Written;
}

bool TPendingParts::Holds(const std::wstring& target) const
{
    return std::any_of(FWaiting.begin(), FWaiting.end(),
                       [&](const std::unique_ptr<TPart>& part) { return SamePath(part->target, target); });
}
