// Reading glTF accessors with every offset, stride and count checked against the buffer behind it,
// so a damaged or hostile file is refused instead of read past its end.
#include <algorithm>
#include <cstring>

#include "engine/assets/ModelDecodeParts.h"

namespace model_decode {
namespace {
// Turns glTF accessors into flat arrays of floats or 32-bit indices. ReadFloats and ReadIndices
// both begin with Locate, which asks ViewBytes for the buffer view's bytes, proves that the last
// element ends inside them and fills a Span. The copying loops then step through memory with no
// bounds checks of their own, so they depend on Locate having succeeded. A Span points into the
// buffers held by the tinygltf model and is good only while that model is alive and unchanged.
std::string Name(int accessor) { return "accessor " + std::to_string(accessor); }

// Values are copied out with memcpy because an element may start at an address not aligned for its
// type. Locate refuses unknown types first, so the default case sees only UNSIGNED_INT, which
// ignores `normalized` just as FLOAT does.
float Component(const uint8_t* at, int type, bool normalized) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float v;
            std::memcpy(&v, at, 4);
            return v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return normalized ? at[0] / 255.0f : at[0];
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            const float v = static_cast<int8_t>(at[0]);
            // A signed byte reaches one step further below zero than above: -128 / 127 is about
            // -1.008, hence the clamp to -1. The SHORT case does the same for -32768.
            return normalized ? std::max(v / 127.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t v;
            std::memcpy(&v, at, 2);
            return normalized ? v / 65535.0f : v;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            int16_t v;
            std::memcpy(&v, at, 2);
            return normalized ? std::max(v / 32767.0f, -1.0f) : v;
        }
        default: {  // UNSIGNED_INT
            uint32_t v;
            std::memcpy(&v, at, 4);
            return static_cast<float>(v);
        }
    }
}

int ComponentBytes(int type) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return 4;
        default:
            // Zero marks a type that cannot be read; Locate turns it into an error.
            return 0;
    }
}

// Where an accessor's elements are: the first byte, the stride, and how many there are.
struct Span {
    const uint8_t* data = nullptr;
    std::size_t stride = 0, count = 0;
    int type = 0, components = 0;
    bool normalized = false;
};

bool Locate(const tinygltf::Model& gltf, int index, Span& span, std::string& error) {
    if (index < 0 || static_cast<std::size_t>(index) >= gltf.accessors.size()) {
        error = Name(index) + " does not exist";
        return false;
    }
    const tinygltf::Accessor& accessor = gltf.accessors[static_cast<std::size_t>(index)];
    if (accessor.sparse.isSparse) {
        error = Name(index) + " is sparse (not supported)";
        return false;
    }
    const int bytes = ComponentBytes(accessor.componentType);
    const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type));
    if (bytes == 0 || components <= 0) {
        error = Name(index) + " has an unknown element type";
        return false;
    }
    span.type = accessor.componentType;
    span.components = components;
    span.normalized = accessor.normalized;
    span.count = accessor.count;
    // An empty accessor succeeds without its buffer view being looked at. `data` stays null and
    // `stride` 0, which is fine only because the callers' loops then run zero times.
    if (span.count == 0) return true;
    std::size_t size = 0;
    if (!ViewBytes(gltf, accessor.bufferView, span.data, size, error)) {
        error = Name(index) + ": " + error;
        return false;
    }
    const std::size_t element = static_cast<std::size_t>(bytes) * static_cast<std::size_t>(components);
    // ViewBytes has just accepted this view index, so the lookup needs no check of its own.
    const std::size_t viewStride = gltf.bufferViews[static_cast<std::size_t>(accessor.bufferView)].byteStride;
    // A byteStride of 0 means tightly packed: three floats per element give a stride of 12.
    span.stride = viewStride > 0 ? viewStride : element;
    // Each term is bounded by the view's size before anything is multiplied, so nothing overflows.
    if (span.stride < element || span.stride > size || span.count > size || accessor.byteOffset > size ||
        (span.count - 1) * span.stride + element > size - accessor.byteOffset) {
        error = Name(index) + " runs past the end of its buffer view";
        return false;
    }
    span.data += accessor.byteOffset;
    return true;
}
}  // namespace

bool ViewBytes(const tinygltf::Model& gltf, int view, const uint8_t*& data, std::size_t& size, std::string& error) {
    if (view < 0 || static_cast<std::size_t>(view) >= gltf.bufferViews.size()) {
        error = "buffer view " + std::to_string(view) + " does not exist";
        return false;
    }
    const tinygltf::BufferView& bufferView = gltf.bufferViews[static_cast<std::size_t>(view)];
    if (bufferView.buffer < 0 || static_cast<std::size_t>(bufferView.buffer) >= gltf.buffers.size()) {
        error = "buffer view " + std::to_string(view) + " names no buffer";
        return false;
    }
    const std::vector<unsigned char>& buffer = gltf.buffers[static_cast<std::size_t>(bufferView.buffer)].data;
    // The length is compared with what remains after the offset, since adding the two could wrap.
    // In a buffer of 100 bytes, offset 90 with length 20 fails because 20 > 10.
    if (bufferView.byteOffset > buffer.size() || bufferView.byteLength > buffer.size() - bufferView.byteOffset) {
        error = "buffer view " + std::to_string(view) + " runs past the end of its buffer";
        return false;
    }
    data = buffer.data() + bufferView.byteOffset;
    size = bufferView.byteLength;
    return true;
}

bool ReadFloats(const tinygltf::Model& gltf, int accessor, int components, std::vector<float>& out, std::string& error) {
    Span span;
    if (!Locate(gltf, accessor, span, error)) return false;
    if (span.components != components) {
        error = Name(accessor) + " has " + std::to_string(span.components) + " components, expected " +
                std::to_string(components);
        return false;
    }
    const std::size_t bytes = static_cast<std::size_t>(ComponentBytes(span.type));
    out.resize(span.count * static_cast<std::size_t>(components));
    // The stride's gaps disappear in the output: with 3 components, component 1 of element 2 lands
    // in out[7].
    for (std::size_t i = 0; i < span.count; ++i)
        for (int c = 0; c < components; ++c)
            out[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] =
                Component(span.data + i * span.stride + static_cast<std::size_t>(c) * bytes, span.type, span.normalized);
    return true;
}

bool ReadIndices(const tinygltf::Model& gltf, int accessor, std::vector<uint32_t>& out, std::string& error) {
    Span span;
    if (!Locate(gltf, accessor, span, error)) return false;
    // Once this passes, only unsigned bytes, shorts and ints are left, which the loop below relies
    // on. Index values are not compared with any vertex count here.
    if (span.components != 1 || span.type == TINYGLTF_COMPONENT_TYPE_FLOAT || span.type == TINYGLTF_COMPONENT_TYPE_BYTE ||
        span.type == TINYGLTF_COMPONENT_TYPE_SHORT) {
        error = Name(accessor) + " is not a list of unsigned indices";
        return false;
    }
    out.resize(span.count);
    for (std::size_t i = 0; i < span.count; ++i) {
        const uint8_t* at = span.data + i * span.stride;
        // This is the whole value for an unsigned byte; the wider types overwrite it below.
        uint32_t value = at[0];
        if (span.type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
            uint16_t v;
            std::memcpy(&v, at, 2);
            value = v;
        } else if (span.type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
            std::memcpy(&value, at, 4);
        }
        out[i] = value;
    }
    return true;
}
}  // namespace model_decode
