#pragma once
#include "setupdat/ZipHandles.h"

#include <zip.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Derives the keys of the AES entries that are to be read next on a second
// thread, while the caller reads the entry before: PBKDF2's 1,000 rounds an
// entry are a third of the work on a package of many small files. The thread reads
// only the salts, through a handle of its own on the archive, and never
// throws: whatever it cannot do is left to the caller. While the caller
// waits for the keys the thread is deriving, it derives those of the next
// entry itself, through a handle of its own: the two cores share the work.
// Ending it (the destructor) waits for at most the one derivation under way.
class TWinZipAesKeysAhead {
public:
    // `archive` as zip_open takes it; `entries` the indices of the entries in
    // the order they are to be read.
    TWinZipAesKeysAhead(std::string archive, std::string password, std::vector<zip_uint64_t> entries);
    ~TWinZipAesKeysAhead();
    TWinZipAesKeysAhead(const TWinZipAesKeysAhead&) = delete;
    TWinZipAesKeysAhead& operator=(const TWinZipAesKeysAhead&) = delete;

    // The `size` bytes of key material of entry `index` from this salt, when
    // the thread has derived them or is deriving them; nothing otherwise,
    // and the caller derives them itself. Entries listed before it are not
    // read any more: their keys are dropped, and the thread moves on past it.
    std::optional<std::vector<std::uint8_t>> Take(zip_uint64_t index, const std::uint8_t* salt, std::size_t saltSize,
                                                  std::size_t size);

private:
    struct TKeys {
        std::size_t position;
        std::vector<std::uint8_t> salt;
        std::vector<std::uint8_t> keys;
    };

    static constexpr std::size_t kNone = ~std::size_t(0);

    void Run();
    void Work();
    std::optional<TKeys> Derive(zip_t* archive, std::size_t position) const;
    void Keep(TKeys keys);
    void DeriveNextForTheCaller(std::unique_lock<std::mutex>& lock);

    const std::string FArchive;
    const std::string FPassword;
    const std::vector<zip_uint64_t> FEntries;
    std::mutex FMutex;
    std::condition_variable FChanged;
    std::size_t FNext = 0;          // the position whose keys are derived next, by the thread or the caller
    std::size_t FReached = 0;       // the position after the caller's last
    std::size_t FThreadAt = kNone;  // the position the thread is deriving
    bool FStopping = false;
    bool FFinished = false;         // the thread has ended or never started
    std::deque<TKeys> FReady;       // in the order of their positions
    TZipHandle FCallerArchive;      // the caller's own, for the keys it derives ahead
    std::thread FThread;
};
