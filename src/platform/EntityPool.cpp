#include "platform/EntityPool.h"

#include <mutex>
#include <new>
#include <vector>

namespace entity_pool {
namespace {
constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = kLargestPooled / kGrain;
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// One free list per size class, carved from slabs in address order so a run of entities made one
// after another is contiguous.
struct Pools {
    std::mutex lock;  // entities are made on the main thread; the lock keeps a stray worker safe
    FreeBlock* free[kClasses] = {};
    char* cursor[kClasses] = {};
    char* end[kClasses] = {};
    std::vector<void*> slabs;
    ~Pools() {
        for (void* slab : slabs) ::operator delete(slab);
    }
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
        char* slab = static_cast<char*>(::operator new(slabSize));
        pools.slabs.push_back(slab);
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
