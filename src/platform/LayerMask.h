#pragma once
// A set of layers (bit n stands for layer n, 0-31), as content fields and ray filters carry it.
#include "platform/ComponentType.h"

struct LayerMask {
    int value = 0;
    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0; }
};
static_assert(sizeof(LayerMask) == sizeof(int), "a layer mask field is stored as one int");

// Content writes a mask as a plain integer.
template <>
struct FieldTypeOf<LayerMask> {
    static const FieldType& Get() {
        static const FieldType type{FieldKind::Int, "LayerMask"};
        return type;
    }
};
