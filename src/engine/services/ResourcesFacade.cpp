// Resources by name for scripts, from the running engine's library.
#include "engine/loop/Engine.h"
#include "engine/services/ResourceLibrary.h"
#include "platform/Log.h"

namespace Resources {
const void* Load(std::string_view name, const ResourceType& type) {
    Engine* engine = Engine::Current();
    if (engine == nullptr) return nullptr;
    return ResourceLibrary::Of(*engine).Load(name, type);
}
}  // namespace Resources
