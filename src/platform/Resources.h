#pragma once
// Typed data assets loaded by name from content/resources/<name>.json. A resource type declares its
// kind name and its fields once:
//
//   struct AdsEd {
//       static constexpr const char* kResourceType = "AdsEd";
//       static const RecordType& Record();  // the fields the file may set
//       std::string bannerId; ...
//   };
//   const AdsEd* config = Resources::Load<AdsEd>("AdEditor");
//
// The file is {"type": "<kind>", "fields": {...}}. A missing file, an unsafe name (absolute, or
// climbing out of the folder), a file of another kind or a malformed one gives none and a warning
// naming the resource. Loaded resources stay alive as long as the engine.
#include <string_view>

#include "platform/ComponentType.h"

struct ResourceType {
    const char* kind;
    const RecordType* record;
    void* (*create)();
    void (*destroy)(void*);
};

template <class T>
const ResourceType& ResourceTypeOf() {
    static const ResourceType type{T::kResourceType, &T::Record(), [] { return static_cast<void*>(new T()); },
                                   [](void* p) { delete static_cast<T*>(p); }};
    return type;
}

namespace Resources {
const void* Load(std::string_view name, const ResourceType& type);

template <class T>
const T* Load(std::string_view name) {
    return static_cast<const T*>(Load(name, ResourceTypeOf<T>()));
}
}  // namespace Resources
