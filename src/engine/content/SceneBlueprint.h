#pragma once
// A cleanly loaded scene, flattened as its first build went, so that building it again is a walk
// down three arrays instead of a walk through JSON: its objects in build order (an object, then its
// components, then its children) with what the builder took from each. Names and field values point
// into the expanded JSON kept beside it; field values are written by the same code as the first time.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ComponentType.h"
#include "platform/Vector3.h"

struct SceneBlueprint {
    // A bool, whole number, enumeration, float, string, vector or colour as decoded from the file.
    struct Plain {
        float numbers[4] = {0, 0, 0, 1};
        std::int32_t whole = 0;
        const std::string* text = nullptr;
    };
    struct Field {
        const FieldInfo* info;
        const nlohmann::json* value;
        bool plain = false;  // then `decoded` is stored as it is; otherwise `value` is written again
        bool asset = false;  // then `decoded.text` names the resource to bind
        Plain decoded;
    };
    struct Component {
        const ComponentType* type;
        std::int8_t enabled = -1;  // -1: the file leaves it as the component starts
        std::uint32_t firstField = 0;
        std::uint32_t fieldCount = 0;
    };
    struct Object {
        const std::string* name = nullptr;
        std::int32_t parent = -1;  // an earlier object, or -1 at the root
        const std::string* tag = nullptr;
        std::int32_t layer = -1;
        std::int8_t active = -1;
        bool hasPosition = false;
        bool hasRotation = false;
        bool hasScale = false;
        Vector3 position{};
        Vector3 eulerAngles{};
        Vector3 scale{};
        std::uint32_t firstComponent = 0;
        std::uint32_t componentCount = 0;
    };

    std::vector<Object> objects;
    std::vector<Component> components;
    std::vector<Field> fields;

    // Whether a field of this kind is stored as decoded (the kinds `Plain` holds).
    static bool IsPlain(FieldKind kind);
    // Writes a plain value into a field of one of those kinds.
    static void Store(FieldKind kind, void* storage, const Plain& value);
};
