/*
 * Derives key material for a list of entries ahead of their reading, on a worker thread and, at
 * times, on the calling thread. Both claim positions in the list through one counter under one
 * mutex, derive with the mutex released and queue the results by position. Take moves the reached
 * mark forward, which drops the results behind it and opens further positions, since claims stay
 * within eight positions from the mark. An entry whose keys cannot be derived yields no result,
 * not an error.
 */
#include "setupdat/WinZipAesKeysAhead.h"

#include "setupdat/WinZipAesCrypto.h"
#include "setupdat/WinZipAesEntry.h"
#include "setupdat/ZipHandles.h"

#include <algorithm>
#include <system_error>

namespace {
// Far enough to keep the thread busy while the caller writes a large file,
// near enough that a stop wastes little.
constexpr std::size_t kAhead = 8;
}

TWinZipAesKeysAhead::TWinZipAesKeysAhead(std::string archive, std::string password, std::vector<zip_uint64_t> entries)
    : FArchive(std::move(archive)), FPassword(std::move(password)), FEntries(std::move(entries))
{
    int code = 0;
    FCallerArchive.reset(zip_open(FArchive.c_str(), ZIP_RDONLY, &code));
    try {
        // Started in the body, when the members the thread uses are already initialised.
        FThread = std::thread(&TWinZipAesKeysAhead::Run, this);
    } catch (const std::system_error&) {
        FFinished = true;  // the caller derives every key itself
    }
}

TWinZipAesKeysAhead::~TWinZipAesKeysAhead()
{
    {
        std::lock_guard lock(FMutex);
        // Set under the mutex, so that the thread cannot test its condition, miss the change and
        // then sleep through the notification.
        FStopping = true;
    }
    FChanged.notify_all();
    if (FThread.joinable()) FThread.join();
}

void TWinZipAesKeysAhead::Run()
{
    try {
        Work();
    } catch (...) {
        // What the thread cannot do, the caller does.
    }
    // Work has released its lock by now, even if it left by an exception.
    std::lock_guard lock(FMutex);
    FThreadAt = kNone;
    FFinished = true;
    FChanged.notify_all();
}

void TWinZipAesKeysAhead::Work()
{
    int code = 0;
    const TZipHandle archive(zip_open(FArchive.c_str(), ZIP_RDONLY, &code));
    if (!archive) return;
    std::unique_lock lock(FMutex);
    for (;;) {
        // With FReached at 0, positions 0 to 7 can be claimed; position 8 has to wait until
        // FReached is 1.
        FChanged.wait(lock, [&] { return FStopping || (FNext < FEntries.size() && FNext < FReached + kAhead); });
        if (FStopping) return;
        const std::size_t position = FNext++;
        FThreadAt = position;
        lock.unlock();
        std::optional<TKeys> keys = Derive(archive.get(), position);
        lock.lock();
        FThreadAt = kNone;
        if (keys && position >= FReached) Keep(std::move(*keys));
        FChanged.notify_all();
    }
}

void TWinZipAesKeysAhead::Keep(TKeys keys)
{
    // The two threads can finish out of order: position 4 arriving after 5 goes in before it. Take
    // depends on this order when it works from the front.
    const auto later = std::find_if(FReady.begin(), FReady.end(),
                                    [&](const TKeys& ready) { return ready.position > keys.position; });
    FReady.insert(later, std::move(keys));
}

void TWinZipAesKeysAhead::DeriveNextForTheCaller(std::unique_lock<std::mutex>& lock)
{
    if (!FCallerArchive || FNext >= FEntries.size() || FNext >= FReached + kAhead) return;
    const std::size_t position = FNext++;
    lock.unlock();
    std::optional<TKeys> keys = Derive(FCallerArchive.get(), position);
    lock.lock();
    if (keys && position >= FReached) Keep(std::move(*keys));
}

// Needs no lock: it reads only const members, and each thread passes an archive handle of its own.
std::optional<TWinZipAesKeysAhead::TKeys> TWinZipAesKeysAhead::Derive(zip_t* archive, std::size_t position) const
{
    try {
        zip_stat_t stat;
        if (zip_stat_index(archive, FEntries[position], 0, &stat) < 0 || !(stat.valid & ZIP_STAT_ENCRYPTION_METHOD) ||
            !IsWinZipAes(stat.encryption_method))
            return std::nullopt;
        TKeys keys{position, ReadWinZipAesSalt(archive, FEntries[position], stat, {}), {}};
        // For AES-256 this turns a 16-byte salt into 2 * 32 + 2 = 66 bytes.
        keys.keys = DeriveWinZipAesKeys(FPassword, keys.salt.data(), keys.salt.size(),
                                        WinZipAesKeyMaterialSize(stat.encryption_method));
        return keys;
    } catch (...) {
        // A damaged entry: the caller finds out when it reads it.
        return std::nullopt;
    }
}

std::optional<std::vector<std::uint8_t>> TWinZipAesKeysAhead::Take(zip_uint64_t index, const std::uint8_t* salt,
                                                                   std::size_t saltSize, std::size_t size)
{
    std::unique_lock lock(FMutex);
    // The search starts at the reached mark, so an entry already passed is not found and the state
    // stays as it is.
    const auto listed = std::find(FEntries.begin() + std::ptrdiff_t(FReached), FEntries.end(), index);
    if (listed == FEntries.end()) return std::nullopt;
    const std::size_t position = std::size_t(listed - FEntries.begin());
    FReached = position + 1;
    if (FNext <= position) {
        FNext = position + 1;  // not begun: the caller derives them now, and the thread goes on past it
    } else if (FThreadAt == position) {
        DeriveNextForTheCaller(lock);
        FChanged.wait(lock, [&] { return FFinished || FThreadAt != position; });
    }

    std::optional<std::vector<std::uint8_t>> keys;
    // Keys made from another salt or of another size are dropped too, which leaves the result
    // empty.
    while (!FReady.empty() && FReady.front().position <= position) {
        TKeys& ready = FReady.front();
        if (ready.position == position && ready.keys.size() == size &&
            std::equal(ready.salt.begin(), ready.salt.end(), salt, salt + saltSize))
            keys = std::move(ready.keys);
        FReady.pop_front();
    }
    FChanged.notify_all();
    return keys;
}
