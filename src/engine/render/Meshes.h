#pragma once
// The shapes content names for its renderers, built once as indexed triangle lists in the vertex
// layout every mesh shares. Sizes follow the content's units: a unit cube, a sphere of diameter 1,
// a cylinder and a capsule two units tall and one across, a 1x1 plane facing up and a 1x1 quad
// facing forward. Texture coordinates are in metres at unit scale, so the renderer can make one
// repeat per metre whatever the object's scale.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/GpuVertex.h"

enum class MeshShape { Cube, Sphere, Cylinder, Capsule, Plane, Quad, Count };

// Whether `name` is one of the built-in shapes, and which.
bool IsShapeName(std::string_view name);
// "Cube", "Sphere", "Cylinder", "Capsule", "Plane" or "Quad"; anything else is drawn as a cube.
MeshShape ShapeNamed(std::string_view name);

struct ShapeData {
    std::vector<GpuVertex> vertices;
    std::vector<uint32_t> indices;
};

// Every triangle's front faces outwards (clockwise on screen in the left-handed world).
ShapeData BuildShape(MeshShape shape);
