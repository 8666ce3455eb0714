#pragma once
// The one vertex layout of everything the 3D view draws: built-in shapes, props and skinned figures.
#include <cstdint>

struct GpuVertex {
    float position[3];
    float normal[3];
    float tangent[4];  // xyz along +u; w the sign that turns cross(normal, tangent) into "up" in the image
    float uv[2];
    uint16_t joints[4];
    float weights[4];
};
static_assert(sizeof(GpuVertex) == 72, "the attribute offsets assume a packed layout");
