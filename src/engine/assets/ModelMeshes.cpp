// Mesh primitives: vertex attributes gathered into ModelVertex, indices checked, missing normals and
// tangents made from the triangles.
#include <cmath>

#include "engine/assets/ModelDecodeParts.h"

namespace model_decode {
namespace {
int Attribute(const tinygltf::Primitive& primitive, const char* name) {
    const auto it = primitive.attributes.find(name);
    return it == primitive.attributes.end() ? -1 : it->second;
}

// Reads one optional attribute; it must have one element per vertex.
bool Optional(const tinygltf::Model& gltf, const tinygltf::Primitive& primitive, const char* name, int components,
              std::size_t vertices, std::vector<float>& out, std::string& error) {
    // An absent attribute succeeds with an empty list, and that emptiness is what ReadVertices and
    // ReadJoints later test for.
    out.clear();
    const int accessor = Attribute(primitive, name);
    if (accessor < 0) return true;
    if (!ReadFloats(gltf, accessor, components, out, error)) return false;
    // The list counts floats, not elements: 10 vertices need 20 floats of TEXCOORD_0, and 18
    // floats are reported as 9 elements for 10 vertices.
    if (out.size() != vertices * static_cast<std::size_t>(components)) {
        error = std::string(name) + " has " + std::to_string(out.size() / static_cast<std::size_t>(components)) +
                " elements for " + std::to_string(vertices) + " vertices";
        return false;
    }
    return true;
}

// Fills the joints and weights of vertices that already exist. Without joints the loop never runs,
// so weights on their own are ignored and the vertices keep their default skinning values.
bool ReadJoints(const std::vector<float>& joints, const std::vector<float>& weights, std::vector<ModelVertex>& vertices,
                std::string& error) {
    for (std::size_t v = 0; v < vertices.size() && !joints.empty(); ++v) {
        ModelVertex& vertex = vertices[v];
        float sum = 0;
        for (int c = 0; c < 4; ++c) {
            const float joint = joints[v * 4 + static_cast<std::size_t>(c)];
            // Joints without weights count as zero weights, so the sum stays 0 and the vertex ends
            // up wholly on its first joint.
            const float weight = weights.empty() ? 0.0f : weights[v * 4 + static_cast<std::size_t>(c)];
            // The joint test is written as a negated range so that NaN, which fails both
            // comparisons, is refused too. It must come before the cast below, as a float outside
            // the range of uint16_t has no defined conversion.
            if (!(joint >= 0 && joint < 65536) || !std::isfinite(weight) || weight < 0) {
                error = "JOINTS_0/WEIGHTS_0 hold a bad value at vertex " + std::to_string(v);
                return false;
            }
            vertex.joints[c] = static_cast<uint16_t>(joint);
            vertex.weights[c] = weight;
            // Weights of 0.6, 0.3, 0 and 0 sum to 0.9 and are stored as about 0.667 and 0.333.
            sum += weight;
        }
        // Exporters round weights; skinning expects them to add up to one. A vertex left without
        // any would collapse to the model's origin, so it follows the first joint instead.
        if (sum > 0)
            vertex.weights /= sum;
        else
            vertex.weights = {1, 0, 0, 0};
    }
    return true;
}

bool ReadVertices(const tinygltf::Model& gltf, const tinygltf::Primitive& primitive, std::vector<ModelVertex>& vertices,
                  bool& hasNormals, bool& hasTangents, std::string& error) {
    std::vector<float> positions, normals, tangents, uvs, joints, weights;
    const int position = Attribute(primitive, "POSITION");
    // Positions are the one required attribute, because their number sets the vertex count the
    // others are measured against.
    if (position < 0) {
        error = "has no POSITION";
        return false;
    }
    if (!ReadFloats(gltf, position, 3, positions, error)) return false;
    const std::size_t n = positions.size() / 3;
    // Past this point each optional list is either empty or exactly n elements long, which is what
    // lets the loop below index it after testing only for emptiness.
    if (!Optional(gltf, primitive, "NORMAL", 3, n, normals, error) ||
        !Optional(gltf, primitive, "TANGENT", 4, n, tangents, error) ||
        !Optional(gltf, primitive, "TEXCOORD_0", 2, n, uvs, error) ||
        !Optional(gltf, primitive, "JOINTS_0", 4, n, joints, error) ||
        !Optional(gltf, primitive, "WEIGHTS_0", 4, n, weights, error))
        return false;
    vertices.resize(n);
    for (std::size_t v = 0; v < n; ++v) {
        ModelVertex& vertex = vertices[v];
        vertex.position = {positions[v * 3], positions[v * 3 + 1], positions[v * 3 + 2]};
        // One NaN or infinite position would spread into the bounds and into any normals or
        // tangents generated from its triangles, so the primitive is refused.
        if (!std::isfinite(vertex.position.x) || !std::isfinite(vertex.position.y) || !std::isfinite(vertex.position.z)) {
            error = "has a non-finite position at vertex " + std::to_string(v);
            return false;
        }
        if (!normals.empty()) vertex.normal = {normals[v * 3], normals[v * 3 + 1], normals[v * 3 + 2]};
        if (!tangents.empty())
            vertex.tangent = {tangents[v * 4], tangents[v * 4 + 1], tangents[v * 4 + 2], tangents[v * 4 + 3]};
        if (!uvs.empty()) vertex.uv = {uvs[v * 2], uvs[v * 2 + 1]};
    }
    // These tell ReadPrimitive which of the two it still has to generate.
    hasNormals = !normals.empty();
    hasTangents = !tangents.empty();
    return ReadJoints(joints, weights, vertices, error);
}

// The order matters: vertices first, as their count bounds the indices; then the index checks;
// then the generators, which rely on both. An error leaves the primitive partly filled.
bool ReadPrimitive(const tinygltf::Model& gltf, const tinygltf::Primitive& source, int materials, ModelPrimitive& primitive,
                   std::string& error) {
    bool hasNormals = false, hasTangents = false;
    if (!ReadVertices(gltf, source, primitive.vertices, hasNormals, hasTangents, error)) return false;
    const std::size_t n = primitive.vertices.size();
    if (source.indices >= 0) {
        if (!ReadIndices(gltf, source.indices, primitive.indices, error)) return false;
    } else {
        // Without an index list the vertices are taken in file order, three to a triangle, so
        // later code can treat both kinds alike.
        primitive.indices.resize(n);
        for (std::size_t i = 0; i < n; ++i) primitive.indices[i] = static_cast<uint32_t>(i);
    }
    // Seven indices are refused, while none at all passes as an empty primitive.
    if (primitive.indices.size() % 3 != 0) {
        error = "has " + std::to_string(primitive.indices.size()) + " indices, not whole triangles";
        return false;
    }
    // GenerateNormals and GenerateTangents index the vertices without checking, so an index equal
    // to n or above must be stopped here. With no vertices, any index is refused.
    for (uint32_t index : primitive.indices)
        if (index >= n) {
            error = "has index " + std::to_string(index) + " beyond its " + std::to_string(n) + " vertices";
            return false;
        }
    if (source.material >= materials) {
        error = "names material " + std::to_string(source.material) + ", which does not exist";
        return false;
    }
    // Any negative number becomes -1, leaving a single value that means "no material".
    primitive.material = source.material < 0 ? -1 : source.material;
    // Normals go first: GenerateTangents makes each tangent perpendicular to the vertex normal, so
    // it needs the final one.
    if (!hasNormals) GenerateNormals(primitive.vertices, primitive.indices);
    if (!hasTangents) GenerateTangents(primitive.vertices, primitive.indices);
    // Starting from a real vertex keeps the default bounds out of the result; a mesh spanning 5 to
    // 8 on x would otherwise stretch to take them in. An empty primitive keeps the defaults.
    if (n > 0) primitive.boundsMin = primitive.boundsMax = primitive.vertices[0].position;
    for (const ModelVertex& vertex : primitive.vertices) {
        primitive.boundsMin = glm::min(primitive.boundsMin, vertex.position);
        primitive.boundsMax = glm::max(primitive.boundsMax, vertex.position);
    }
    return true;
}
}  // namespace

bool ReadMeshes(const tinygltf::Model& gltf, ModelAsset& model, std::string& error) {
    // The count comes from the decoded materials, so ReadMaterials must have run before this;
    // otherwise any primitive that names a material would be refused.
    const int materials = static_cast<int>(model.materials.size());
    for (const tinygltf::Mesh& source : gltf.meshes) {
        // A mesh is added even if none of its primitives is kept, so that positions in
        // model.meshes match those in gltf.meshes and a node's mesh number stays right.
        ModelMesh& mesh = model.meshes.emplace_back();
        mesh.name = source.name;
        // A mode of -1 is one that was not given, and counts as triangles, glTF's default.
        for (const tinygltf::Primitive& primitive : source.primitives) {
            // Points and lines (loose edges of an export) are not drawn.
            if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) continue;
            if (!ReadPrimitive(gltf, primitive, materials, mesh.primitives.emplace_back(), error)) {
                error = "mesh '" + source.name + "' " + error;
                return false;
            }
        }
    }
    return true;
}
}  // namespace model_decode
