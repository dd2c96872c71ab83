#pragma once
#include "engine/PieceDeflater.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Deflates the pieces of a list of files on threads of its own and hands them
// out in their order. The threads run ahead of the taker by a bounded number
// of bytes, so memory stays small however large the files are. The threads
// touch nothing but this object: progress, stop and the window stay with the
// thread that takes the pieces. A piece that fails says so in its error; no
// exception leaves a thread.
class TParallelDeflate {
public:
    TParallelDeflate(const std::vector<std::wstring>& files, std::vector<TDeflatePiece> pieces, unsigned threads);
    // The threads end after the piece each is deflating.
    ~TParallelDeflate();
    TParallelDeflate(const TParallelDeflate&) = delete;
    TParallelDeflate& operator=(const TParallelDeflate&) = delete;

    // The next piece in order if it is ready within the wait.
    std::optional<TDeflatedPiece> TakeNext(std::chrono::milliseconds wait);

private:
    void Work();
    bool MayStartNext() const;
    void StopThreads();

    const std::vector<std::wstring>& FFiles;
    const std::vector<TDeflatePiece> FPieces;
    std::vector<std::optional<TDeflatedPiece>> FDone;
    std::size_t FNextToStart = 0;
    std::size_t FNextToTake = 0;
    std::uint64_t FBytesAhead = 0;
    bool FQuit = false;
    std::mutex FLock;
    std::condition_variable FRoomAhead;
    std::condition_variable FPieceDone;
    std::vector<std::thread> FThreads;
};

// As many threads as the processor has cores, within what memory allows.
unsigned DeflateThreadCount();
