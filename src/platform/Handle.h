#pragma once
// Generation-checked references to scene objects and components. A handle tests false when it was
// never set, when its target has been destroyed, or when the engine that made it has been torn down.
#include <cstdint>
#include <cstddef>
#include <exception>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/SceneEntity.h"

// The one error frame code may raise: a script used a reference that is absent.
// The engine catches it at the boundary of the running callback and logs it.
class MissingReferenceError : public std::exception {
public:
    MissingReferenceError(const void* reference, const char* typeName) : reference_(reference), typeName_(typeName) {}
    const char* what() const noexcept override { return "missing reference"; }
    const void* reference() const { return reference_; }
    const char* typeName() const { return typeName_; }

private:
    const void* reference_;
    const char* typeName_;
};

namespace detail {
struct EntitySlot {
    SceneEntity* entity = nullptr;
    std::uint32_t generation = 1;
};
// Owned by the running engine; `serial` differs for every engine ever made in the process.
struct EntityTable {
    std::vector<EntitySlot> slots;
    std::vector<std::uint32_t> freeSlots;
    std::uint32_t serial = 0;
    // Counts releases: while it stands still, every pointer taken from a live slot is still good.
    std::uint64_t releases = 0;
};
extern EntityTable* g_entities;

inline SceneEntity* Resolve(std::uint32_t index, std::uint32_t generation, std::uint32_t serial) {
    const EntityTable* table = g_entities;
    if (table == nullptr || table->serial != serial || index >= table->slots.size()) return nullptr;
    const EntitySlot& slot = table->slots[index];
    return slot.generation == generation ? slot.entity : nullptr;
}
const char* HandleTypeName(const std::type_info& type);
}  // namespace detail

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) { Bind(target); }
    Handle(T& target) { Bind(&target); }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& other) { Bind(other.Get()); }

    T* Get() const { return static_cast<T*>(detail::Resolve(index_, generation_, serial_)); }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &Require(); }
    T& operator*() const { return Require(); }
    T& Require() const {
        T* target = Get();
        if (target == nullptr) throw MissingReferenceError(this, detail::HandleTypeName(typeid(T)));
        return *target;
    }
    void Reset() { index_ = generation_ = serial_ = 0; }

    // Two handles are equal when they point at the same live target, or are both absent.
    template <class U>
    bool operator==(const Handle<U>& other) const {
        return static_cast<const SceneEntity*>(Get()) == static_cast<const SceneEntity*>(other.Get());
    }
    bool operator==(const T* other) const { return Get() == other; }

private:
    void Bind(const T* target) {
        if (target == nullptr || detail::g_entities == nullptr || target->slotGeneration == 0) return;
        index_ = target->slotIndex;
        generation_ = target->slotGeneration;
        serial_ = detail::g_entities->serial;
    }

    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
    std::uint32_t serial_ = 0;
};

class GameObject;
// A reference to an object placed in a scene.
using SceneObject = Handle<GameObject>;
