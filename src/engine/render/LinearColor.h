#pragma once
// Content picks colours as they look on screen; light adds up in linear light.
#include <cmath>

#include <glm/vec3.hpp>

#include "platform/Color.h"

inline float ToLinear(float c) { return c <= 0 ? 0 : std::pow(c, 2.2f); }
inline glm::vec3 ToLinear(Color c) { return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)}; }
