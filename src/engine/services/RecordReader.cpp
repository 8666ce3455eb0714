/*
 * Fills a record in memory from a JSON object, guided by the record's field table. ReadRecord
 * finds the field for each key and passes its address to ReadValue, which switches on the field's
 * kind and writes there directly. Lists and nested records lead back into ReadValue and
 * ReadRecord, so the recursion follows the shape of the type. An empty string means success. The
 * first error ends the read with earlier fields already written, so a caller should drop the
 * record after a failure.
 */
#include "engine/services/RecordReader.h"

#include <nlohmann/json.hpp>

#include "engine/validate/JsonCheck.h"
#include "platform/ComponentType.h"

namespace {
using json = nlohmann::json;

// Declared ahead because ReadList and ReadValue call each other.
std::string ReadValue(const json& value, const FieldType& type, void* storage, const std::string& path);

// Takes either a list of exactly `count` numbers, such as [1, 2, 3], or an object that names
// components, such as {"y": 2}, which leaves x and z alone. On failure, components before the bad
// one have already been written.
bool ReadFloats(const json& value, float* out, std::size_t count, const char* const* keys) {
    if (value.is_array() && value.size() == count) {
        for (std::size_t i = 0; i < count; ++i) {
            const std::optional<float> number = JsonCheck::Float(value[i]);
            if (!number) return false;
            out[i] = *number;
        }
        return true;
    }
    if (!value.is_object()) return false;
    for (std::size_t i = 0; i < count; ++i) {
        const auto it = value.find(keys[i]);
        if (it == value.end()) continue;  // an omitted component keeps its default
        const std::optional<float> number = JsonCheck::Float(*it);
        if (!number) return false;
        out[i] = *number;
    }
    return true;
}

// Takes a number or a name. A name is stored as its position in enumNames, so the second name
// gives 1, and the enum's values must count up from 0 in that order. Names must match exactly,
// including case.
std::string ReadEnum(const json& value, const FieldType& type, int* out) {
    if (value.is_number_integer()) {
        const std::optional<int> number = JsonCheck::Int32(value);
        if (!number || *number < 0) return "out of range";
        *out = *number;
        return {};
    }
    if (value.is_string() && type.enumNames != nullptr) {
        const std::string name = value.get<std::string>();
        for (std::size_t i = 0; i < type.enumNames->size(); ++i)
            if (name == (*type.enumNames)[i]) {
                *out = static_cast<int>(i);
                return {};
            }
    }
    return "not a known value";
}

std::string ReadList(const json& value, const FieldType& type, void* storage, const std::string& path) {
    if (!value.is_array()) return path + ": expected a list";
    // Sized once before any element is read, so the addresses from listAt stay good through the
    // loop.
    type.listResize(storage, value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        std::string error = ReadValue(value[i], *type.element, type.listAt(storage, i), path + "[" + std::to_string(i) + "]");
        if (!error.empty()) return error;
    }
    return {};
}

// Nothing here can check what `storage` really points to: the casts rely on the field table giving
// the right kind for the address.
std::string ReadValue(const json& value, const FieldType& type, void* storage, const std::string& path) {
    static const char* const kXyz[] = {"x", "y", "z"};
    static const char* const kRgba[] = {"r", "g", "b", "a"};
    const std::string mistyped = path + ": expected " + type.typeName;
    switch (type.kind) {
        case FieldKind::Bool:
            if (!value.is_boolean()) return mistyped;
            *static_cast<bool*>(storage) = value.get<bool>();
            return {};
        case FieldKind::Int:
            // A number written as 2.0 is not an integer to the JSON library and is refused here.
            if (!value.is_number_integer()) return mistyped;
            if (!JsonCheck::Int32(value)) return path + ": integer out of the 32-bit range";
            *static_cast<int*>(storage) = *JsonCheck::Int32(value);
            return {};
        case FieldKind::Float:
            if (!value.is_number()) return mistyped;
            if (!JsonCheck::Float(value)) return path + ": a number out of range for a float";
            *static_cast<float*>(storage) = *JsonCheck::Float(value);
            return {};
        case FieldKind::String:
            if (!value.is_string()) return mistyped;
            *static_cast<std::string*>(storage) = value.get<std::string>();
            return {};
        // The three components are written as consecutive floats, so the type must lay out x, y, z
        // in that order; the colour case below needs r, g, b, a likewise.
        case FieldKind::Vector3: return ReadFloats(value, static_cast<float*>(storage), 3, kXyz) ? std::string() : mistyped;
        case FieldKind::Color: return ReadFloats(value, static_cast<float*>(storage), 4, kRgba) ? std::string() : mistyped;
        case FieldKind::Enum: {
            std::string error = ReadEnum(value, type, static_cast<int*>(storage));
            return error.empty() ? error : path + ": " + error;
        }
        case FieldKind::Record:
        {
            if (!value.is_object()) return mistyped;
            const std::string error = ReadRecord(value, *type.record(), storage);
            // Puts the outer path in front: an error on "value" in the third entry of "colors"
            // starts with "colors[2].value".
            return error.empty() ? error : path + "." + error;
        }
        case FieldKind::List: return ReadList(value, type, storage, path);
        case FieldKind::Asset:
            if (!value.is_string() || !type.assignAsset(storage, value.get<std::string>())) return path + ": no such " + type.typeName;
            return {};
        default: return path + ": a resource cannot hold a " + type.typeName;
    }
}
}  // namespace

std::string ReadRecord(const nlohmann::json& object, const RecordType& type, void* record) {
    if (!object.is_object()) return "expected an object";
    // The JSON library keeps keys sorted, so with several bad fields the alphabetically first is
    // reported, not the first in the file.
    for (const auto& [key, value] : object.items()) {
        const FieldInfo* field = type.FindField(key);
        if (field == nullptr) return "unknown field '" + key + "'";
        std::string error = ReadValue(value, *field->type, field->address(record), key);
        if (!error.empty()) return error;
    }
    return {};
}
