/*
 * Tells the field kinds that are kept as decoded values from the rest, and writes such a value
 * into a component's field.
 */
#include "engine/content/SceneBlueprint.h"

#include "platform/Color.h"

bool SceneBlueprint::IsPlain(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
        case FieldKind::Int:
        case FieldKind::Enum:
        case FieldKind::Float:
        case FieldKind::String:
        case FieldKind::Vector3:
        case FieldKind::Color: return true;
        default: return false;
    }
}

// `storage` must address an object of the very type its case casts to, since nothing here can
// check it, and `value.text` must be set for a string. A kind added here belongs in IsPlain as
// well.
void SceneBlueprint::Store(FieldKind kind, void* storage, const Plain& value) {
    const float* n = value.numbers;
    switch (kind) {
        case FieldKind::Bool: *static_cast<bool*>(storage) = value.whole != 0; return;
        case FieldKind::Int:
        case FieldKind::Enum: *static_cast<int*>(storage) = value.whole; return;
        case FieldKind::Float: *static_cast<float*>(storage) = n[0]; return;
        case FieldKind::String: *static_cast<std::string*>(storage) = *value.text; return;
        case FieldKind::Vector3: *static_cast<Vector3*>(storage) = Vector3(n[0], n[1], n[2]); return;
        case FieldKind::Color: *static_cast<Color*>(storage) = Color(n[0], n[1], n[2], n[3]); return;
        default: return;  // the other kinds are written from their JSON
    }
}
