// glTF 2.0 binary to ModelAsset: tinygltf parses, then each part is read and checked in turn.
#include <cmath>

#include "engine/assets/ModelDecodeParts.h"

namespace {
// Pictures stay undecoded while tinygltf parses: embedded ones are read from their buffer view
// (with bounds checks) by ReadMaterials; data URIs arrive here already decoded from base64.
bool KeepImageBytes(tinygltf::Image* image, const int, std::string*, std::string*, int, int, const unsigned char* bytes,
                    int size, void*) {
    // An image with a buffer view is left empty here, so its bytes are not held twice. Returning
    // true in every case lets the parse go on.
    if (image->bufferView < 0 && bytes != nullptr && size > 0) image->image.assign(bytes, bytes + size);
    return true;
}

// An empty list counts as finite, so properties the file omits pass.
bool Finite(const std::vector<double>& values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

glm::quat RotationOf(glm::mat3 m, glm::vec3 scale) {
    // Dividing each column by its scale leaves the pure rotation; a zero scale is skipped to avoid
    // dividing by zero.
    for (int c = 0; c < 3; ++c)
        if (scale[c] != 0) m[c] /= scale[c];
    return glm::normalize(glm::quat_cast(m));
}

bool ReadTransform(const tinygltf::Node& source, ModelNode& node, std::string& error) {
    if (!Finite(source.translation) || !Finite(source.rotation) || !Finite(source.scale) || !Finite(source.matrix)) {
        error = "node '" + source.name + "' has a non-finite transform";
        return false;
    }
    // A full matrix wins over separate translation, rotation and scale, which are then not read.
    if (source.matrix.size() == 16) {
        glm::mat4 m;
        // Both glTF and glm store matrices by column, so element 12 becomes m[3][0], the x of the
        // translation.
        for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = static_cast<float>(source.matrix[static_cast<std::size_t>(i)]);
        node.translation = glm::vec3(m[3]);
        node.scale = {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
        // Column lengths are never negative and so lose a mirroring. A negative determinant
        // reveals it, and negating one axis puts it back; RotationOf then divides by that negative
        // scale and gets a proper rotation.
        if (glm::determinant(glm::mat3(m)) < 0) node.scale.x = -node.scale.x;
        node.rotation = RotationOf(glm::mat3(m), node.scale);
        return true;
    }
    if (source.translation.size() == 3)
        node.translation = {source.translation[0], source.translation[1], source.translation[2]};
    // glTF stores x, y, z, w, but this glm constructor takes w first. A property that is absent
    // keeps ModelNode's default.
    if (source.rotation.size() == 4)
        node.rotation =
            glm::normalize(glm::quat(static_cast<float>(source.rotation[3]), static_cast<float>(source.rotation[0]),
                                     static_cast<float>(source.rotation[1]), static_cast<float>(source.rotation[2])));
    if (source.scale.size() == 3) node.scale = {source.scale[0], source.scale[1], source.scale[2]};
    return true;
}

// Roots first, then each node after its parent. A node left out is on a cycle (or hangs below one).
bool OrderNodes(ModelAsset& model, std::string& error) {
    for (std::size_t i = 0; i < model.nodes.size(); ++i)
        if (model.nodes[i].parent < 0) model.roots.push_back(static_cast<int>(i));
    model.order = model.roots;
    // The list grows while it is walked, hence the index instead of iterators. It ends because
    // ReadNodes gives a node at most one parent, so no node is added twice.
    for (std::size_t next = 0; next < model.order.size(); ++next)
        for (int child : model.nodes[static_cast<std::size_t>(model.order[next])].children) model.order.push_back(child);
    // With node 0 the parent of 1, and nodes 2 and 3 each other's parent, only 0 is a root. The
    // order stops at {0, 1}, and 2 against 4 nodes reveals the cycle.
    if (model.order.size() != model.nodes.size()) {
        error = "its node tree has a cycle";
        return false;
    }
    return true;
}
}  // namespace

namespace model_decode {
bool ReadNodes(const tinygltf::Model& gltf, ModelAsset& model, std::string& error) {
    const int count = static_cast<int>(gltf.nodes.size());
    // All nodes must exist before the loop, because a parent writes into its children, which may
    // come later in the file.
    model.nodes.resize(gltf.nodes.size());
    for (int i = 0; i < count; ++i) {
        const tinygltf::Node& source = gltf.nodes[static_cast<std::size_t>(i)];
        ModelNode& node = model.nodes[static_cast<std::size_t>(i)];
        node.name = source.name;
        if (!ReadTransform(source, node, error)) return false;
        if (source.mesh >= static_cast<int>(gltf.meshes.size()) || source.skin >= static_cast<int>(gltf.skins.size())) {
            error = "node '" + source.name + "' names a mesh or skin that does not exist";
            return false;
        }
        node.mesh = source.mesh < 0 ? -1 : source.mesh;
        node.skin = source.skin < 0 ? -1 : source.skin;
        for (int child : source.children) {
            // The parent test also catches a child listed twice by the same node, since the first
            // listing has already set its parent.
            if (child < 0 || child >= count || child == i || model.nodes[static_cast<std::size_t>(child)].parent >= 0) {
                error = "node '" + source.name + "' has a bad child " + std::to_string(child) +
                        " (missing, itself, or another node's child)";
                return false;
            }
            model.nodes[static_cast<std::size_t>(child)].parent = i;
            node.children.push_back(child);
        }
    }
    return OrderNodes(model, error);
}
}  // namespace model_decode

std::optional<ModelAsset> DecodeModel(std::span<const uint8_t> glb, std::string& error) {
    // Checking the size first also keeps the narrowing to unsigned int below from cutting it
    // short.
    if (glb.size() > kMaxModelBytes) {
        error = "is larger than " + std::to_string(kMaxModelBytes >> 20) + " MB";
        return std::nullopt;
    }
    tinygltf::TinyGLTF loader;
    // The loader must be set before parsing, because tinygltf calls it for images while it reads
    // the file.
    loader.SetImageLoader(&KeepImageBytes, nullptr);
    tinygltf::Model gltf;
    std::string parseError, warning;
    if (!loader.LoadBinaryFromMemory(&gltf, &parseError, &warning, glb.data(), static_cast<unsigned int>(glb.size()))) {
        while (!parseError.empty() && (parseError.back() == '\n' || parseError.back() == ' ')) parseError.pop_back();
        error = "is not a valid glTF binary (" + (parseError.empty() ? std::string("unreadable") : parseError) + ")";
        return std::nullopt;
    }
    ModelAsset model;
    using namespace model_decode;
    // The chain stops at the first step that fails, leaving that step's message in `error` and
    // dropping the half-filled model. ReadNodes comes before ReadClips, which uses the number of
    // nodes.
    if (!ReadNodes(gltf, model, error) || !ReadMaterials(gltf, model, error) || !ReadMeshes(gltf, model, error) ||
        !ReadSkins(gltf, model, error) || !ReadClips(gltf, model, error))
        return std::nullopt;
    return model;
}
