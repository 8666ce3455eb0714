#pragma once
// Storage for scene objects and components. Entities of one size come from shared slabs, so the
// scripts, images and objects a frame phase walks sit next to each other in memory instead of being
// scattered among names, lists and everything else the heap hands out. Freed blocks are reused by
// the next entity of that size; slabs stay for the life of the process.
#include <cstddef>

namespace entity_pool {
// Blocks at most this big are pooled; bigger entities go to the ordinary heap.
inline constexpr std::size_t kLargestPooled = 1024;
void* Allocate(std::size_t size);
void Free(void* block, std::size_t size) noexcept;
}  // namespace entity_pool
