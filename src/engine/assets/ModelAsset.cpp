// Lookups by name, and the model drawn in place of one that failed.
#include "engine/assets/ModelAsset.h"

int ModelAsset::FindNode(std::string_view name) const {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return static_cast<int>(i);
    return -1;
}

int ModelAsset::FindClip(std::string_view name) const {
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {
// One face of the cube: four corners around the centre `n * 0.5`, lifted so the cube sits on y = 0.
void AddFace(ModelPrimitive& cube, glm::vec3 n, glm::vec3 u, glm::vec3 v) {
    // Faces share one vertex list, so the corner numbers 0 to 3 below are shifted by the vertices
    // already there.
    const uint32_t first = static_cast<uint32_t>(cube.vertices.size());
    const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const glm::vec2& c : corners) {
        ModelVertex vertex;
        vertex.position = n * 0.5f + u * (c.x - 0.5f) + v * (c.y - 0.5f) + glm::vec3(0, 0.5f, 0);
        vertex.normal = n;
        vertex.tangent = glm::vec4(u, 1);
        vertex.uv = {c.x, 1 - c.y};
        cube.vertices.push_back(vertex);
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) cube.indices.push_back(first + i);
}
}  // namespace

ModelAsset PlaceholderModel() {
    ModelAsset model;
    model.placeholder = true;
    model.images.push_back(PlaceholderImage());
    ModelMaterial& material = model.materials.emplace_back();
    material.name = "placeholder";
    material.baseImage = 0;
    ModelPrimitive cube;
    cube.material = 0;
    const glm::vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    // In each call u cross v equals n, which makes the triangles wind counter-clockwise seen from
    // outside. Swapping u and v would turn a face inside out.
    AddFace(cube, z, x, y);
    AddFace(cube, -z, -x, y);
    AddFace(cube, x, -z, y);
    AddFace(cube, -x, z, y);
    AddFace(cube, y, x, -z);
    AddFace(cube, -y, x, z);
    cube.boundsMin = {-0.5f, 0, -0.5f};
    cube.boundsMax = {0.5f, 1, 0.5f};
    model.meshes.push_back({"placeholder", {std::move(cube)}});
    ModelNode& node = model.nodes.emplace_back();
    node.name = "placeholder";
    node.mesh = 0;
    model.roots = model.order = {0};
    return model;
}
