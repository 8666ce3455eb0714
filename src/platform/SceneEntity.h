#pragma once
// Base of everything a handle can point at: scene objects and their components.
#include <cstddef>
#include <cstdint>
#include <new>

#include "platform/EntityPool.h"

class SceneEntity {
public:
    SceneEntity() = default;
    SceneEntity(const SceneEntity&) = delete;
    SceneEntity& operator=(const SceneEntity&) = delete;
    virtual ~SceneEntity() = default;

    // Objects and components are pooled by size (see EntityPool.h). Deleting through the virtual
    // destructor hands back the size of the entity's own class.
    static void* operator new(std::size_t size) { return entity_pool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { entity_pool::Free(block, size); }
    // Over-aligned entities keep the heap's aligned storage.
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(block, align);
    }

    // Slot in the running engine's entity table; generation 0 means "not registered".
    std::uint32_t slotIndex = 0;
    std::uint32_t slotGeneration = 0;
};
