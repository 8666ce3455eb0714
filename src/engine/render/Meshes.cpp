#include "engine/render/Meshes.h"

#include <cmath>

#include "platform/Vector3.h"

namespace {
constexpr float kPi = 3.14159265f;

struct Corner {
    Vector3 p, n, t;
    float u, v;
};

struct Builder {
    ShapeData data;

    // The tangent's sign is set by each shape once its corners are in (see Rect and Revolve).
    uint32_t Vertex(const Corner& c) {
        GpuVertex v{{c.p.x, c.p.y, c.p.z}, {c.n.x, c.n.y, c.n.z}, {c.t.x, c.t.y, c.t.z, 1}, {c.u, c.v}, {0, 0, 0, 0},
                    {0, 0, 0, 0}};
        data.vertices.push_back(v);
        return static_cast<uint32_t>(data.vertices.size() - 1);
    }
    // Orders the corners so the face's winding agrees with the outward normal of its first corner.
    void Triangle(Corner a, Corner b, Corner c) {
        const Vector3 face = Vector3::Cross(b.p - a.p, c.p - a.p);
        if (Vector3::Dot(face, a.n + b.n + c.n) < 0) std::swap(b, c);
        data.indices.push_back(Vertex(a));
        data.indices.push_back(Vertex(b));
        data.indices.push_back(Vertex(c));
    }
};

// A flat rectangle spanned by unit axes `u` and `v` (v pointing "up" in the image) around `centre`.
// Image rows run down, so the texture coordinate v grows against the "up" axis; cross(n, t) * w is
// that "up" axis, which is what normal maps call +y.
void Rect(Builder& b, Vector3 centre, Vector3 n, Vector3 u, Vector3 v, float halfU, float halfV) {
    Corner c[4];
    const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        const float pu = su[i] * halfU, pv = sv[i] * halfV;
        c[i] = {centre + u * pu + v * pv, n, u, pu, -pv};
    }
    const std::size_t first = b.data.vertices.size();
    b.Triangle(c[0], c[1], c[2]);
    b.Triangle(c[0], c[2], c[3]);
    for (std::size_t i = first; i < b.data.vertices.size(); ++i) {
        GpuVertex& vert = b.data.vertices[i];
        const Vector3 cr = Vector3::Cross(n, u);
        vert.tangent[3] = Vector3::Dot(cr, v) >= 0 ? 1.0f : -1.0f;
    }
}

void Cube(Builder& b) {
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            float n[3] = {0, 0, 0};
            n[axis] = side;
            const Vector3 normal{n[0], n[1], n[2]};
            // Side faces keep "up" in the image along +y; the top and bottom use +z.
            const Vector3 v = axis == 1 ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
            const Vector3 u = Vector3::Cross(v, normal) * -1.0f;
            Rect(b, normal * 0.5f, normal, u, v, 0.5f, 0.5f);
        }
}

// A surface of revolution around y: `profile(t)` gives (radius, height, normal radius, normal y).
template <class Profile>
void Revolve(Builder& b, int rings, int segments, Profile profile) {
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            Corner c[4];
            for (int k = 0; k < 4; ++k) {
                const int ring = r + (k == 2 || k == 3 ? 1 : 0);
                const int seg = s + (k == 1 || k == 2 ? 1 : 0);
                const float angle = 2 * kPi * static_cast<float>(seg) / static_cast<float>(segments);
                float radius, y, nr, ny;
                profile(static_cast<float>(ring) / static_cast<float>(rings), radius, y, nr, ny);
                const float ca = std::cos(angle), sa = std::sin(angle);
                // u runs round the shape in metres of a unit-diameter circle; v down the height.
                c[k] = {{radius * ca, y, radius * sa}, {nr * ca, ny, nr * sa}, {-sa, 0, ca}, angle * 0.5f, -y};
            }
            const std::size_t first = b.data.vertices.size();
            b.Triangle(c[0], c[1], c[2]);
            b.Triangle(c[0], c[2], c[3]);
            for (std::size_t i = first; i < b.data.vertices.size(); ++i) {
                GpuVertex& v = b.data.vertices[i];
                const Vector3 n{v.normal[0], v.normal[1], v.normal[2]}, t{v.tangent[0], v.tangent[1], v.tangent[2]};
                v.tangent[3] = Vector3::Cross(n, t).y >= 0 ? 1.0f : -1.0f;
            }
        }
}

void Sphere(Builder& b, float radius, float yOffset, float from, float to, int rings) {
    Revolve(b, rings, 24, [&](float t, float& r, float& y, float& nr, float& ny) {
        // `from` and `to` are fractions of the half turn from pole to pole, so 0 to 0.5 covers the
        // lower half and 0.5 to 1 the upper.
        const float polar = kPi * (from + (to - from) * t);  // 0 at the bottom pole
        nr = std::sin(polar);
        ny = -std::cos(polar);
        r = radius * nr;
        y = yOffset + radius * ny;
    });
}

void Disc(Builder& b, float y, float ny) {
    const int segments = 24;
    const Vector3 n{0, ny, 0}, t{1, 0, 0};
    for (int s = 0; s < segments; ++s) {
        const float a0 = 2 * kPi * static_cast<float>(s) / segments, a1 = 2 * kPi * static_cast<float>(s + 1) / segments;
        const Vector3 p0{0, y, 0}, p1{0.5f * std::cos(a0), y, 0.5f * std::sin(a0)}, p2{0.5f * std::cos(a1), y, 0.5f * std::sin(a1)};
        const std::size_t first = b.data.vertices.size();
        b.Triangle({p0, n, t, p0.x, -p0.z}, {p1, n, t, p1.x, -p1.z}, {p2, n, t, p2.x, -p2.z});
        for (std::size_t i = first; i < b.data.vertices.size(); ++i)
            b.data.vertices[i].tangent[3] = Vector3::Cross(n, t).z >= 0 ? 1.0f : -1.0f;
    }
}

void Cylinder(Builder& b) {
    // The side has horizontal normals and the discs vertical ones, so the rim is shaded as a sharp
    // edge.
    Revolve(b, 1, 24, [](float t, float& r, float& y, float& nr, float& ny) {
        r = 0.5f;
        y = -1 + 2 * t;
        nr = 1;
        ny = 0;
    });
    Disc(b, 1, 1);
    Disc(b, -1, -1);
}

void Capsule(Builder& b) {
    // The lower half sphere spans y -1 to -0.5, the straight side -0.5 to 0.5 and the upper half
    // 0.5 to 1. Normals are horizontal on both sides of each join, so no edge shows there.
    Sphere(b, 0.5f, -0.5f, 0, 0.5f, 6);
    Revolve(b, 1, 24, [](float t, float& r, float& y, float& nr, float& ny) {
        r = 0.5f;
        y = -0.5f + t;
        nr = 1;
        ny = 0;
    });
    Sphere(b, 0.5f, 0.5f, 0.5f, 1, 6);
}
}  // namespace

bool IsShapeName(std::string_view name) {
    return name == "Cube" || name == "Sphere" || name == "Cylinder" || name == "Capsule" || name == "Plane" ||
           name == "Quad";
}

MeshShape ShapeNamed(std::string_view name) {
    if (name == "Sphere") return MeshShape::Sphere;
    if (name == "Cylinder") return MeshShape::Cylinder;
    if (name == "Capsule") return MeshShape::Capsule;
    if (name == "Plane") return MeshShape::Plane;
    if (name == "Quad") return MeshShape::Quad;
    return MeshShape::Cube;
}

ShapeData BuildShape(MeshShape shape) {
    Builder b;
    switch (shape) {
    case MeshShape::Sphere: Sphere(b, 0.5f, 0, 0, 1, 12); break;
    case MeshShape::Cylinder: Cylinder(b); break;
    case MeshShape::Capsule: Capsule(b); break;
    case MeshShape::Plane: Rect(b, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 0.5f, 0.5f); break;
    // Read from in front, where the viewer's right is -x.
    case MeshShape::Quad: Rect(b, {0, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, 0.5f, 0.5f); break;
    default: Cube(b); break;
    }
    return std::move(b.data);
}
