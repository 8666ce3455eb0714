#pragma once
// The shapes content names for its renderers, built once as triangle lists of position and normal.
// Sizes follow the content's units: a unit cube, a sphere of diameter 1, a cylinder and a capsule two
// units tall and one across, and a ten-unit plane facing up.
#include <string_view>
#include <vector>

enum class MeshShape { Cube, Sphere, Cylinder, Capsule, Plane, Count };

// "Cube", "Sphere", "Cylinder", "Capsule" or "Plane"; anything else is drawn as a cube.
MeshShape ShapeNamed(std::string_view name);

// Six floats per vertex (position, normal); every triangle's front faces outwards.
std::vector<float> BuildShape(MeshShape shape);
