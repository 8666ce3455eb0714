/*
 * Generates the shapes as plain float lists, with no OpenGL calls. BuildShape picks a generator,
 * which appends to a Builder, and each triangle passes through Builder::Triangle, where the
 * winding is settled from the normals. Generators can therefore list corners in either direction
 * but must supply outward normals. The round shapes come from Revolve and a profile function, with
 * Disc closing the cylinder's ends.
 */
#include "engine/render/Meshes.h"

#include <cmath>

#include "platform/Vector3.h"

namespace {
constexpr float kPi = 3.14159265f;

struct Builder {
    std::vector<float> data;

    void Vertex(Vector3 p, Vector3 n) {
        const float v[6] = {p.x, p.y, p.z, n.x, n.y, n.z};
        data.insert(data.end(), v, v + 6);
    }
    // Orders the corners so the face's winding agrees with the outward normal of its first corner.
    void Triangle(Vector3 a, Vector3 na, Vector3 b, Vector3 nb, Vector3 c, Vector3 nc) {
        // All three normals are summed for the test. Where a sphere narrows to its bottom pole two
        // corners coincide, the cross product is zero and the order stays as given.
        const Vector3 face = Vector3::Cross(b - a, c - a);
        const Vector3 out = na + nb + nc;
        if (Vector3::Dot(face, out) < 0) {
            // Positions and normals swap together, so each corner keeps its own normal.
            std::swap(b, c);
            std::swap(nb, nc);
        }
        Vertex(a, na);
        Vertex(b, nb);
        Vertex(c, nc);
    }
    // The corners must run round the edge, in either direction, because both triangles share the
    // diagonal from a to c.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
        Triangle(a, n, b, n, c, n);
        Triangle(a, n, c, n, d, n);
    }
};

void Cube(Builder& b) {
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-0.5f, 0.5f}) {
            float n[3] = {0, 0, 0};
            // Makes a unit normal from the side: -0.5 gives -1 and 0.5 gives 1.
            n[axis] = side * 2;
            // The two axes that span the face: for axis 1 they are 2 and 0.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            Vector3 corners[4];
            const float us[4] = {-0.5f, 0.5f, 0.5f, -0.5f}, vs[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
            for (int i = 0; i < 4; ++i) {
                float p[3];
                p[axis] = side;
                p[u] = us[i];
                p[v] = vs[i];
                corners[i] = {p[0], p[1], p[2]};
            }
            b.Quad(corners[0], corners[1], corners[2], corners[3], {n[0], n[1], n[2]});
        }
}

// A surface of revolution around y: `profile(t)` gives (radius, height, normal radius, normal y).
template <class Profile>
void Revolve(Builder& b, int rings, int segments, Profile profile) {
    // Each cell of the ring and segment grid becomes two triangles with vertices of its own. One
    // ring of 24 segments gives 24 * 6 = 144 vertices.
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            Vector3 p[4], n[4];
            for (int k = 0; k < 4; ++k) {
                // k walks round the cell: (r, s), (r, s + 1), (r + 1, s + 1), (r + 1, s).
                const int ring = r + (k == 2 || k == 3 ? 1 : 0);
                const int seg = s + (k == 1 || k == 2 ? 1 : 0);
                const float angle = 2 * kPi * static_cast<float>(seg) / static_cast<float>(segments);
                float radius, y, nr, ny;
                profile(static_cast<float>(ring) / static_cast<float>(rings), radius, y, nr, ny);
                p[k] = {radius * std::cos(angle), y, radius * std::sin(angle)};
                n[k] = {nr * std::cos(angle), ny, nr * std::sin(angle)};
            }
            b.Triangle(p[0], n[0], p[1], n[1], p[2], n[2]);
            b.Triangle(p[0], n[0], p[2], n[2], p[3], n[3]);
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

// A fan of radius 0.5 about the y axis; ny is 1 or -1 and, through Triangle, also decides which
// way the disc faces.
void Disc(Builder& b, float y, float ny) {
    const int segments = 24;
    for (int s = 0; s < segments; ++s) {
        const float a0 = 2 * kPi * static_cast<float>(s) / segments, a1 = 2 * kPi * static_cast<float>(s + 1) / segments;
        const Vector3 n{0, ny, 0};
        b.Triangle({0, y, 0}, n, {0.5f * std::cos(a0), y, 0.5f * std::sin(a0)}, n,
                   {0.5f * std::cos(a1), y, 0.5f * std::sin(a1)}, n);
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

MeshShape ShapeNamed(std::string_view name) {
    // The match is exact, including case: "sphere" falls through to the cube.
    if (name == "Sphere") return MeshShape::Sphere;
    if (name == "Cylinder") return MeshShape::Cylinder;
    if (name == "Capsule") return MeshShape::Capsule;
    if (name == "Plane") return MeshShape::Plane;
    return MeshShape::Cube;
}

std::vector<float> BuildShape(MeshShape shape) {
    Builder b;
    switch (shape) {
    case MeshShape::Sphere: Sphere(b, 0.5f, 0, 0, 1, 12); break;
    case MeshShape::Cylinder: Cylinder(b); break;
    case MeshShape::Capsule: Capsule(b); break;
    case MeshShape::Plane: b.Quad({-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 1, 0}); break;
    default: Cube(b); break;
    }
    return b.data;
}
