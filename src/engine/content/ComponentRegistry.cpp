/*
 * Maps names to ComponentType objects it does not own, so an added type must outlive the registry;
 * adding a name again replaces the earlier type.
 */
#include "engine/content/ComponentRegistry.h"

#include "platform/ComponentType.h"

void ComponentRegistry::Add(const ComponentType& type) { types_[type.name()] = &type; }

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, type] : types_) names.push_back(name);
    return names;
}
