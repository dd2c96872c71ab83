#include "engine/ParallelDeflate.h"

#include <algorithm>
#include <new>

namespace {
// How many bytes of files the threads may have read beyond the piece being
// taken; their deflated forms are held until taken.
constexpr std::uint64_t kBytesAheadLimit = 8 * 1024 * 1024;
constexpr unsigned kMostThreads = 4;
}

unsigned DeflateThreadCount()
{
    return std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
}

TParallelDeflate::TParallelDeflate(const std::vector<std::wstring>& files, std::vector<TDeflatePiece> pieces,
                                   unsigned threads)
    : FFiles(files), FPieces(std::move(pieces)), FDone(FPieces.size())
{
    try {
        for (unsigned i = 0; i < threads; ++i) FThreads.emplace_back(&TParallelDeflate::Work, this);
    } catch (...) {
        StopThreads();
        throw;
    }
}

TParallelDeflate::~TParallelDeflate()
{
    StopThreads();
}

void TParallelDeflate::StopThreads()
{
    {
        std::lock_guard lock(FLock);
        FQuit = true;
    }
    FRoomAhead.notify_all();
    for (std::thread& thread : FThreads) thread.join();
}

// The piece being taken may always start, whatever its size: pieces start in
// order, so with nothing ahead it is the next one.
bool TParallelDeflate::MayStartNext() const
{
    return FNextToStart < FPieces.size() &&
           (FBytesAhead == 0 || FBytesAhead + FPieces[FNextToStart].length <= kBytesAheadLimit);
}

void TParallelDeflate::Work()
{
    std::optional<TPieceDeflater> deflater;
    for (;;) {
        std::size_t index;
        {
            std::unique_lock lock(FLock);
            FRoomAhead.wait(lock, [this] { return FQuit || MayStartNext() || FNextToStart == FPieces.size(); });
            if (FQuit || FNextToStart == FPieces.size()) return;
            index = FNextToStart++;
            FBytesAhead += FPieces[index].length;
        }
        TDeflatedPiece done{FPieces[index]};
        try {
            if (!deflater) deflater.emplace();
            done = deflater->Deflate(FFiles[FPieces[index].file], FPieces[index]);
        } catch (const std::bad_alloc&) {
            // Short texts: their strings take no memory of their own.
            done.error = "out of memory";
        } catch (...) {
            done.error = "deflate failed";
        }
        {
            std::lock_guard lock(FLock);
            FDone[index] = std::move(done);
        }
        FPieceDone.notify_all();
    }
}

std::optional<TDeflatedPiece> TParallelDeflate::TakeNext(std::chrono::milliseconds wait)
{
    std::unique_lock lock(FLock);
    std::optional<TDeflatedPiece>& next = FDone[FNextToTake];
    if (!FPieceDone.wait_for(lock, wait, [&next] { return next.has_value(); })) return std::nullopt;
    std::optional<TDeflatedPiece> taken = std::move(next);
    next.reset();
    FBytesAhead -= FPieces[FNextToTake].length;
    ++FNextToTake;
    lock.unlock();
    FRoomAhead.notify_all();
    return taken;
}
