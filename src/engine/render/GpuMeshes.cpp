/*
 * Turns content names into indices into meshes_, where each GpuMesh names a contiguous run of
 * draws in parts_. The constructor uploads the built-in shapes first, so that a shape's enum value
 * is also its mesh index. Resolve answers from those, from its name cache, or through AddModel,
 * which uploads a model's whole geometry once and then builds a separate run of parts for each
 * node name asked for. Both vectors grow while names resolve, so keep indices rather than
 * references across a call. Construction, Resolve and destruction all make GL calls and need the
 * context current.
 */
#include "engine/render/GpuMeshes.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/AssetCache.h"
#include "engine/assets/ImageAsset.h"
#include "engine/assets/ModelAsset.h"
#include "engine/assets/Pose.h"
#include "engine/render/GpuTextures.h"
#include "engine/render/GpuVertex.h"
#include "engine/render/Meshes.h"

namespace {
// Records the GpuVertex layout into the bound vertex array, reading from the buffer bound to
// GL_ARRAY_BUFFER, so both must be bound first. Locations 0 to 5 are a contract with the vertex
// shaders that draw these meshes.
void Attributes() {
    const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
    // With a buffer bound, GL takes this pointer argument as a byte offset into it.
    auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuVertex, tangent)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuVertex, uv)));
    glEnableVertexAttribArray(4);
    glVertexAttribIPointer(4, 4, GL_UNSIGNED_SHORT, stride, at(offsetof(GpuVertex, joints)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuVertex, weights)));
}

// Every node's place in the model at rest.
std::vector<glm::mat4> RestPose(const ModelAsset& model) {
    std::vector<glm::mat4> world(model.nodes.size(), glm::mat4(1));
    SampleNodes(model, ClipPlayback{}, nullptr, 0, world);
    return world;
}

// Climbs the parent links from `node`, which counts as within itself. A negative parent marks a
// root and ends the walk.
bool Within(const ModelAsset& model, int node, int ancestor) {
    for (int at = node; at >= 0; at = model.nodes[static_cast<std::size_t>(at)].parent)
        if (at == ancestor) return true;
    return false;
}
}  // namespace

const glm::mat4& GpuMeshes::ModelBasis() {
    // Mirrors x, so (1, 2, 3) becomes (-1, 2, 3). A mirror also reverses the winding of triangles,
    // which matters wherever faces are culled.
    static const glm::mat4 basis = glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1));
    return basis;
}

GpuMeshes::GpuMeshes(AssetCache* assets, GpuTextures* textures)
    : assets_(assets), textures_(textures), placeholder_(PlaceholderModel()) {
    // Must run in enum order and before any other mesh is added, because Resolve returns the enum
    // value itself as the index.
    for (int shape = 0; shape < static_cast<int>(MeshShape::Count); ++shape) AddShape(shape);
    cube_ = static_cast<int>(MeshShape::Cube);
}

GpuMeshes::~GpuMeshes() {
    if (!vaos_.empty()) glDeleteVertexArrays(static_cast<GLsizei>(vaos_.size()), vaos_.data());
    if (!buffers_.empty()) glDeleteBuffers(static_cast<GLsizei>(buffers_.size()), buffers_.data());
}

// Copies the geometry into two new buffers tied together by one vertex array, and records all
// three names for the destructor. Indices must be 32-bit and vertices laid out as GpuVertex.
unsigned GpuMeshes::Upload(const void* vertices, std::size_t vertexBytes, const uint32_t* indices, std::size_t indexCount) {
    GLuint vao = 0, buffers[2] = {0, 0};
    glGenVertexArrays(1, &vao);
    glGenBuffers(2, buffers);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(uint32_t)), indices, GL_STATIC_DRAW);
    Attributes();
    // The element buffer binding belongs to the vertex array, so it is unbound before later code
    // can bind another index buffer into it.
    glBindVertexArray(0);
    vaos_.push_back(vao);
    buffers_.insert(buffers_.end(), buffers, buffers + 2);
    return vao;
}

// The radii reach the farthest corner of each shape: sqrt(3 * 0.5²) = 0.866 for the cube, and
// sqrt(1² + 0.5²) = 1.118 for the cylinder.
int GpuMeshes::AddShape(int shape) {
    const ShapeData data = BuildShape(static_cast<MeshShape>(shape));
    GpuPart part;
    part.vao = Upload(data.vertices.data(), data.vertices.size() * sizeof(GpuVertex), data.indices.data(), data.indices.size());
    part.indexCount = static_cast<uint32_t>(data.indices.size());
    GpuMesh mesh;
    mesh.firstPart = static_cast<int>(parts_.size());
    mesh.partCount = 1;
    mesh.builtIn = true;
    // The cylinder and capsule reach a unit up and down.
    mesh.radius = shape == static_cast<int>(MeshShape::Cylinder) || shape == static_cast<int>(MeshShape::Capsule) ? 1.12f : 0.87f;
    parts_.push_back(part);
    meshes_.push_back(mesh);
    return static_cast<int>(meshes_.size() - 1);
}

// Copies the model material's look into the part. A material index out of range leaves the part's
// defaults, and an image index out of range leaves that texture at 0.
void GpuMeshes::Dress(GpuPart& part, const ModelAsset& model) const {
    if (part.material < 0 || static_cast<std::size_t>(part.material) >= model.materials.size()) return;
    const ModelMaterial& material = model.materials[static_cast<std::size_t>(part.material)];
    part.baseColor = material.baseColor;
    part.emissive = material.emissive;
    part.roughness = material.roughness;
    part.transparent = material.transparent;
    auto image = [&](int index) -> const ImageAsset* {
        return index >= 0 && static_cast<std::size_t>(index) < model.images.size() ? &model.images[static_cast<std::size_t>(index)] : nullptr;
    };
    if (const ImageAsset* base = image(material.baseImage)) part.base = textures_->Image(*base, true);
    if (const ImageAsset* normal = image(material.normalImage)) part.normal = textures_->Image(*normal, false);
}

int GpuMeshes::Resolve(std::string_view name) {
    // An empty name also ends here and gives the cube, the fallback of ShapeNamed.
    if (IsShapeName(name) || name.empty()) return static_cast<int>(ShapeNamed(name));
    if (auto found = byName_.find(std::string(name)); found != byName_.end()) return found->second;
    const MeshName split = SplitMeshName(name);
    int mesh = assets_ ? AddModel(split.model, split.node) : -1;
    if (mesh < 0) {
        // Drawn as the checker cube: the same shape, marked so the material shows the checker.
        GpuMesh missing = meshes_[static_cast<std::size_t>(cube_)];
        missing.placeholder = true;
        // The copy shares the cube's firstPart, so a missing model costs one mesh entry and no
        // geometry. Caching its index below also keeps the failed name from being tried again.
        meshes_.push_back(missing);
        mesh = static_cast<int>(meshes_.size() - 1);
    }
    byName_.emplace(std::string(name), mesh);
    return mesh;
}

// Returns -1 when there is nothing to draw, which Resolve turns into the checker cube. The model's
// address is kept as a key and in the mesh, so the asset must stay in place as long as this object
// lives.
int GpuMeshes::AddModel(std::string_view modelName, std::string_view nodeName) {
    const ModelAsset& loaded = assets_->Model(modelName);
    int node = nodeName.empty() || loaded.placeholder ? -1 : loaded.FindNode(nodeName);
    // A node the model lacks shows the checker as loudly as a missing file.
    const ModelAsset& model = !nodeName.empty() && node < 0 && !loaded.placeholder ? placeholder_ : loaded;
    if (&model == &placeholder_) node = -1;
    // `fresh` holds only for the first name that uses this model; a later "<model>:<node>" reuses
    // the uploaded buffers.
    auto [uploaded, fresh] = uploaded_.try_emplace(&model);
    const std::vector<glm::mat4> rest = RestPose(model);
    if (fresh) {
        std::vector<GpuVertex> vertices;
        std::vector<uint32_t> indices;
        for (std::size_t n = 0; n < model.nodes.size(); ++n) {
            const ModelNode& owner = model.nodes[n];
            // Nodes without a mesh only carry transforms. A mesh shared by two nodes is stored
            // twice, once for each node's part.
            if (owner.mesh < 0) continue;
            for (const ModelPrimitive& primitive : model.meshes[static_cast<std::size_t>(owner.mesh)].primitives) {
                GpuPart part;
                part.firstIndex = static_cast<uint32_t>(indices.size());
                part.indexCount = static_cast<uint32_t>(primitive.indices.size());
                part.material = primitive.material;
                part.node = static_cast<int>(n);
                part.skinned = owner.skin >= 0;
                const auto base = static_cast<uint32_t>(vertices.size());
                // A tangent w of 0 becomes 1, since a zero sign would wipe out the "up" axis
                // computed from it.
                for (const ModelVertex& v : primitive.vertices)
                    vertices.push_back({{v.position.x, v.position.y, v.position.z},
                                        {v.normal.x, v.normal.y, v.normal.z},
                                        {v.tangent.x, v.tangent.y, v.tangent.z, v.tangent.w == 0 ? 1 : v.tangent.w},
                                        {v.uv.x, v.uv.y},
                                        {v.joints.x, v.joints.y, v.joints.z, v.joints.w},
                                        {v.weights.x, v.weights.y, v.weights.z, v.weights.w}});
                // Primitive indices count from their own first vertex; with 100 vertices already
                // stored, index 2 becomes 102.
                for (uint32_t i : primitive.indices) indices.push_back(base + i);
                Dress(part, model);
                uploaded->second.push_back(part);
            }
        }
        if (indices.empty()) return -1;
        const unsigned vao = Upload(vertices.data(), vertices.size() * sizeof(GpuVertex), indices.data(), indices.size());
        for (GpuPart& part : uploaded->second) part.vao = vao;
    }
    // Undoes the named node's rest placement so that it sits at the object's origin. If it rests
    // at x = 5 and its child at x = 7, unrotated and unscaled, the child's part lands at x = 2.
    const glm::mat4 origin = node >= 0 ? glm::inverse(rest[static_cast<std::size_t>(node)]) : glm::mat4(1);
    GpuMesh mesh;
    mesh.firstPart = static_cast<int>(parts_.size());
    mesh.model = &model;
    // Starts inside out, so the first vertex sets both corners.
    glm::vec3 low(1e9f), high(-1e9f);
    // Taken by value: `local` depends on the node asked for and must not leak into the shared
    // list.
    for (GpuPart part : uploaded->second) {
        if (node >= 0 && !Within(model, part.node, node)) continue;
        part.local = origin * rest[static_cast<std::size_t>(part.node)];
        if (part.skinned) mesh.skin = model.nodes[static_cast<std::size_t>(part.node)].skin;
        for (const ModelPrimitive& primitive : model.meshes[static_cast<std::size_t>(model.nodes[static_cast<std::size_t>(part.node)].mesh)].primitives)
            for (const ModelVertex& v : primitive.vertices) {
                // Skinned vertices are measured as stored, without the node's transform.
                const glm::vec3 p = part.skinned ? v.position : glm::vec3(part.local * glm::vec4(v.position, 1));
                low = glm::min(low, p);
                high = glm::max(high, p);
            }
        parts_.push_back(part);
        ++mesh.partCount;
    }
    // The node exists but nothing under it has geometry. Leaving here also keeps the inside-out
    // box from becoming a centre.
    if (mesh.partCount == 0) return -1;
    // A box of 2 x 2 x 1 has a diagonal of 3, giving a radius of 1.5, or 2.25 when skinned.
    mesh.centre = (low + high) * 0.5f;
    // Skinned figures move away from their bind pose: leave them room.
    mesh.radius = glm::length(high - low) * (mesh.skin >= 0 ? 0.75f : 0.5f);
    meshes_.push_back(mesh);
    return static_cast<int>(meshes_.size() - 1);
}
