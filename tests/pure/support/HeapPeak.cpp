/*
 * Measures how far the heap rises above its starting level while a function runs, by counting in
 * AddressSanitizer's hooks; without that sanitizer the function runs unmeasured.
 */
#include "support/HeapPeak.h"

#include <atomic>

#if defined(__SANITIZE_ADDRESS__)

extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, std::size_t),
                                              void (*freeHook)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* pointer);
}

namespace {
// Signed, because freeing a block from before the hooks were installed can take the count below
// zero.
std::atomic<long long> held{0};
std::atomic<long long> peak{0};

void OnMalloc(const volatile void*, std::size_t size)
{
    const long long now = held += (long long)size;
    long long seen = peak;
    // A failed exchange reloads seen, so the loop ends once another thread has stored a higher
    // peak.
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
}

void OnFree(const volatile void* pointer)
{
    held -= (long long)__sanitizer_get_allocated_size(pointer);
}
}

std::optional<std::size_t> PeakHeapGrowth(const std::function<void()>& code)
{
    // Hooks cannot be removed again; they count for the rest of the process.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    if (!installed) return std::nullopt;
    const long long before = held;
    // Forgets earlier peaks.
    peak = before;
    code();
    return std::size_t(peak - before);
}

#else

std::optional<std::size_t> PeakHeapGrowth(const std::function<void()>& code)
{
    code();
    return std::nullopt;
}

#endif
