#pragma once
// The engine's one seeded generator: the same seed gives the same game.
#include <cstdint>

namespace Random {
// In [0, 1).
float value();
// In [min, max] for floats.
float Range(float min, float max);
// In [min, max) for integers; min when max <= min.
int Range(int min, int max);
std::uint32_t NextUInt();
}  // namespace Random
