#include "platform/EntityPool.h"

#include <sys/mman.h>

#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

namespace entity_pool {
namespace {
constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = kLargestPooled / kGrain;
constexpr std::size_t kSlabBytes = 64 * 1024;

constexpr std::size_t kRegionBytes = 2u << 20;

struct FreeBlock {
    FreeBlock* next;
};

// Slabs are cut from 2 MB regions that the kernel is asked to back with huge pages: ten thousand
// enemies' objects and components span tens of megabytes, and with small pages nearly every object
// a frame touches also missed the processor's cache of page addresses.
class Regions {
public:
    char* Take(std::size_t bytes) {
        if (cursor_ == nullptr || cursor_ + bytes > end_) {
            char* region = Map();
            if (region == nullptr) return nullptr;
            cursor_ = region;
            end_ = region + kRegionBytes;
        }
        char* slab = cursor_;
        cursor_ += bytes;
        return slab;
    }

private:
    // A region aligned to its own size, so that it can be one huge page.
    static char* Map() {
        void* raw = ::mmap(nullptr, 2 * kRegionBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED) return nullptr;
        const auto start = reinterpret_cast<std::uintptr_t>(raw);
        const std::uintptr_t aligned = (start + kRegionBytes - 1) & ~(kRegionBytes - 1);
        if (aligned > start) ::munmap(raw, aligned - start);
        const std::uintptr_t tail = aligned + kRegionBytes;
        if (start + 2 * kRegionBytes > tail) ::munmap(reinterpret_cast<void*>(tail), start + 2 * kRegionBytes - tail);
        ::madvise(reinterpret_cast<void*>(aligned), kRegionBytes, MADV_HUGEPAGE);
        return reinterpret_cast<char*>(aligned);
    }

    char* cursor_ = nullptr;
    char* end_ = nullptr;
};

// One free list per size class, carved from slabs in address order so a run of entities made one
// after another is contiguous.
struct Pools {
    std::mutex lock;  // entities are made on the main thread; the lock keeps a stray worker safe
    FreeBlock* free[kClasses] = {};
    char* cursor[kClasses] = {};
    char* end[kClasses] = {};
    Regions regions;  // never unmapped: the pools live as long as the process
};

Pools& Shared() {
    // Never destroyed: entities owned by statics may be freed during exit, after any pool destructor.
    static Pools* pools = new Pools;
    return *pools;
}

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;  // the address sanitizer sees every entity's own allocation
#else
constexpr bool kPooled = true;
#endif
}  // namespace

void* Allocate(std::size_t size) {
    if (!kPooled || size == 0 || size > kLargestPooled) return ::operator new(size);
    const std::size_t index = ClassOf(size);
    Pools& pools = Shared();
    std::lock_guard guard(pools.lock);
    if (FreeBlock* block = pools.free[index]) {
        pools.free[index] = block->next;
        return block;
    }
    const std::size_t blockSize = (index + 1) * kGrain;
    if (pools.cursor[index] == nullptr || pools.cursor[index] + blockSize > pools.end[index]) {
        const std::size_t slabSize = blockSize * 16 > kSlabBytes ? blockSize * 16 : kSlabBytes;
        char* slab = pools.regions.Take(slabSize);
        // Freed, the block joins its class's list, so it must be as large as the class's blocks.
        if (slab == nullptr) return ::operator new(blockSize);
        pools.cursor[index] = slab;
        pools.end[index] = slab + slabSize;
    }
    void* block = pools.cursor[index];
    pools.cursor[index] += blockSize;
    return block;
}

void Free(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    if (!kPooled || size == 0 || size > kLargestPooled) return ::operator delete(block);
    Pools& pools = Shared();
    std::lock_guard guard(pools.lock);
    auto* freed = static_cast<FreeBlock*>(block);
    const std::size_t index = ClassOf(size);
    freed->next = pools.free[index];
    pools.free[index] = freed;
}
}  // namespace entity_pool
