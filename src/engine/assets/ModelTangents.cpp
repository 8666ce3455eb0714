// Normals and tangents for meshes exported without them, accumulated per triangle onto its corners.
#include <cmath>

#include "engine/assets/ModelDecodeParts.h"

namespace model_decode {
namespace {
// Crossing n with an axis nearly parallel to it would give almost nothing, so the y axis replaces
// x when n leans along x. For n = (1, 0, 0) the result is (0, 0, -1). A zero n has no
// perpendicular and gets the x axis.
glm::vec3 AnyPerpendicular(glm::vec3 n) {
    const glm::vec3 axis = std::abs(n.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 t = glm::cross(axis, n);
    const float length = glm::length(t);
    return length > 1e-12f ? t / length : glm::vec3(1, 0, 0);
}
}  // namespace

// Expects indices that are in range. Vertices shared between triangles get a blended, smooth
// normal, while vertices repeated per triangle come out flat. The winding decides which way a face
// points.
void GenerateNormals(std::vector<ModelVertex>& vertices, const std::vector<uint32_t>& indices) {
    for (ModelVertex& vertex : vertices) vertex.normal = glm::vec3(0);
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        ModelVertex& a = vertices[indices[t]];
        ModelVertex& b = vertices[indices[t + 1]];
        ModelVertex& c = vertices[indices[t + 2]];
        // Unnormalised, so larger triangles weigh more.
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        a.normal += face;
        b.normal += face;
        c.normal += face;
    }
    for (ModelVertex& vertex : vertices) {
        const float length = glm::length(vertex.normal);
        // A vertex that no triangle uses, or whose faces have no area or cancel out, has no
        // direction to normalise; it gets straight up instead of a division by zero.
        vertex.normal = length > 1e-12f ? vertex.normal / length : glm::vec3(0, 1, 0);
    }
}

void GenerateTangents(std::vector<ModelVertex>& vertices, const std::vector<uint32_t>& indices) {
    std::vector<glm::vec3> tangents(vertices.size(), glm::vec3(0)), bitangents(vertices.size(), glm::vec3(0));
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const uint32_t i[3] = {indices[t], indices[t + 1], indices[t + 2]};
        const glm::vec3 e1 = vertices[i[1]].position - vertices[i[0]].position;
        const glm::vec3 e2 = vertices[i[2]].position - vertices[i[0]].position;
        const glm::vec2 d1 = vertices[i[1]].uv - vertices[i[0]].uv;
        const glm::vec2 d2 = vertices[i[2]].uv - vertices[i[0]].uv;
        // This is twice the signed area of the triangle in UV space, negative where the texture is
        // mirrored. With d1 = (1, 0) and d2 = (0, 1) it is 1, and tangent and bitangent come out
        // as e1 and e2 themselves.
        const float det = d1.x * d2.y - d2.x * d1.y;
        if (std::abs(det) < 1e-12f) continue;  // no UV area: leaves no direction to follow
        const glm::vec3 tangent = (e1 * d2.y - e2 * d1.y) / det;
        const glm::vec3 bitangent = (e2 * d1.x - e1 * d2.x) / det;
        for (uint32_t corner : i) {
            tangents[corner] += tangent;
            bitangents[corner] += bitangent;
        }
    }
    for (std::size_t v = 0; v < vertices.size(); ++v) {
        const glm::vec3 n = vertices[v].normal;
        glm::vec3 t = tangents[v] - n * glm::dot(n, tangents[v]);  // Gram-Schmidt against the normal
        const float length = glm::length(t);
        // Vertices without a usable UV direction still get a unit tangent at right angles to their
        // normal. The finite test catches sums that overflowed, which would otherwise divide to
        // zero or NaN.
        t = length > 1e-12f && std::isfinite(length) ? t / length : AnyPerpendicular(n);
        // The bitangent itself is not stored, only the side it lies on: cross(n, t) times this
        // sign rebuilds it. Mirrored UVs give -1; a bitangent of zero counts as +1.
        const float handedness = glm::dot(glm::cross(n, t), bitangents[v]) < 0 ? -1.0f : 1.0f;
        vertices[v].tangent = glm::vec4(t, handedness);
    }
}
}  // namespace model_decode
