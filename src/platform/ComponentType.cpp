/*
 * Finds declared fields and methods by name, and turns a field's address back into its name.
 * Lookups scan the tables in order and return the first match or null, so table order decides
 * between equal names. Returned pointers lead into those vectors and go stale if a declaration
 * grows.
 */
#include "platform/ComponentType.h"

#include <cstdint>

namespace {
// Names are C strings, and a lookup passes most of them: those that differ in the first letter are
// passed without being measured.
bool Named(const char* name, std::string_view wanted) {
    // Handled first because an empty view has no wanted[0] to read.
    if (wanted.empty()) return name[0] == '\0';
    return name[0] == wanted[0] && wanted == name;
}
}  // namespace

const FieldInfo* RecordType::FindField(std::string_view fieldName) const {
    for (const FieldInfo& field : fields)
        if (Named(field.name, fieldName)) return &field;
    return nullptr;
}

ComponentType& ComponentType::Inherit(const ComponentType& base) {
    // Base entries go in front, so a name declared in both resolves to the base's.
    fields_.insert(fields_.begin(), base.fields_.begin(), base.fields_.end());
    methods_.insert(methods_.begin(), base.methods_.begin(), base.methods_.end());
    return *this;
}

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
    for (const FieldInfo& field : fields_)
        if (Named(field.name, fieldName)) return &field;
    return nullptr;
}

const MethodInfo* ComponentType::FindMethod(std::string_view methodName) const {
    for (const MethodInfo& method : methods_)
        if (Named(method.name, methodName)) return &method;
    return nullptr;
}

std::string ComponentType::FieldNameAt(Component& component, const void* address) const {
    for (const FieldInfo& field : fields_) {
        // The address comes from an unchecked cast, so the component must be of this type.
        void* storage = field.address(&component);
        if (storage == address) return field.name;
        if (field.type->kind != FieldKind::List) continue;
        const std::size_t size = field.type->listSize(storage);
        // The third element of a list field named rules gives "rules[2]".
        for (std::size_t i = 0; i < size; ++i)
            if (field.type->listAt(storage, i) == address) return std::string(field.name) + "[" + std::to_string(i) + "]";
    }
    return {};
}
