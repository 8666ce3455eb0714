#pragma once
// A decoded model (glTF 2.0 binary): meshes, materials with their pictures, the node tree, skins and
// clips. Immutable once decoded and shared by every object that draws it. Units are metres, +Y up.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_precision.hpp>

#include "engine/assets/ImageAsset.h"

// GPU skinning keeps a palette of this many joints; a skin with more is refused.
inline constexpr int kMaxJoints = 64;
// A model file larger than this is refused before it is parsed.
inline constexpr std::size_t kMaxModelBytes = 64u * 1024u * 1024u;

struct ModelVertex {
    glm::vec3 position{0}, normal{0, 1, 0};
    glm::vec4 tangent{1, 0, 0, 1};  // w is the bitangent's sign
    glm::vec2 uv{0};
    glm::u16vec4 joints{0};  // indices into the drawing node's skin joints
    glm::vec4 weights{0};    // sum to 1 on skinned meshes, all 0 otherwise
};

struct ModelPrimitive {
    std::vector<ModelVertex> vertices;
    std::vector<uint32_t> indices;  // triangles; every index is below vertices.size()
    int material = -1;              // index into ModelAsset::materials, or -1 for a plain white surface
    glm::vec3 boundsMin{0}, boundsMax{0};
};

struct ModelMesh {
    std::string name;
    std::vector<ModelPrimitive> primitives;
};

struct ModelMaterial {
    std::string name;
    glm::vec4 baseColor{1};
    int baseImage = -1;    // index into ModelAsset::images
    int normalImage = -1;  // tangent-space, OpenGL convention
    float roughness = 0.8f;
    glm::vec3 emissive{0};
    bool transparent = false;  // blended (glTF alpha mode BLEND)
};

struct ModelNode {
    std::string name;
    int parent = -1;
    glm::vec3 translation{0};
    glm::quat rotation{1, 0, 0, 0};  // w, x, y, z
    glm::vec3 scale{1};
    int mesh = -1;
    int skin = -1;
    std::vector<int> children;
};

struct ModelSkin {
    std::vector<int> joints;             // node indices, at most kMaxJoints
    std::vector<glm::mat4> inverseBind;  // one per joint
};

enum class ChannelPath : uint8_t { Translation, Rotation, Scale };
enum class Interpolation : uint8_t { Step, Linear, CubicSpline };

// One animated property of one node. Rotations are quaternions stored x, y, z, w; translations and
// scales use x, y, z. Cubic splines keep three values per key: in-tangent, value, out-tangent.
struct ModelChannel {
    int node = -1;
    ChannelPath path = ChannelPath::Translation;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times;  // finite, never decreasing
    std::vector<glm::vec4> values;
};

struct ModelClip {
    std::string name;
    float duration = 0;  // seconds: the last key of any channel
    std::vector<ModelChannel> channels;
    // channelOf[node * 3 + path]: the channel animating that property, or -1.
    std::vector<int> channelOf;
    int Channel(int node, ChannelPath path) const {
        return channelOf[static_cast<std::size_t>(node) * 3 + static_cast<std::size_t>(path)];
    }
};

struct ModelAsset {
    std::vector<ModelNode> nodes;
    std::vector<ModelMesh> meshes;
    std::vector<ModelMaterial> materials;
    std::vector<ImageAsset> images;
    std::vector<ModelSkin> skins;
    std::vector<ModelClip> clips;
    std::vector<int> roots;  // nodes without a parent, in file order
    std::vector<int> order;  // every node, each after its parent
    bool placeholder = false;

    int FindNode(std::string_view name) const;  // -1 when absent
    int FindClip(std::string_view name) const;
};

// Every count, offset and index is checked against the file; nothing is trusted.
std::optional<ModelAsset> DecodeModel(std::span<const uint8_t> glb, std::string& error);
// A 1 m cube on the floor wearing the placeholder picture, drawn in place of a model that failed.
ModelAsset PlaceholderModel();
