/*
 * Counts heap allocations by replacing the global operator new with a malloc-based one that adds
 * to an atomic counter while a flag is set. Start and Stop drive that flag.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ESCAPE_COUNT_ALLOCATIONS 0
#else
#define ESCAPE_COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};
}  // namespace

namespace AllocationCounter {
bool Available() { return ESCAPE_COUNT_ALLOCATIONS != 0; }
void Start() {
    // The old total is zeroed before counting resumes, so the two runs do not mix.
    g_allocations = 0;
    g_counting = true;
}
long Stop() {
    g_counting = false;
    return g_allocations.load();
}
}  // namespace AllocationCounter

#if ESCAPE_COUNT_ALLOCATIONS
void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like exhausted memory, so a zero size asks for
    // one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Goes through the scalar form, so an array allocation is counted once.
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif
