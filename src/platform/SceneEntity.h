#pragma once
// Base of everything a handle can point at: scene objects and their components.
#include <cstdint>

class SceneEntity {
public:
    SceneEntity() = default;
    SceneEntity(const SceneEntity&) = delete;
    SceneEntity& operator=(const SceneEntity&) = delete;
    virtual ~SceneEntity() = default;

    // Slot in the running engine's entity table; generation 0 means "not registered".
    std::uint32_t slotIndex = 0;
    std::uint32_t slotGeneration = 0;
};
