#pragma once
// Development lines drawn by the renderer; they have no effect on play. A duration of 0 lasts one frame.
#include "platform/Color.h"
#include "platform/Vector3.h"

namespace Debug {
void DrawLine(Vector3 start, Vector3 end, Color color = Color::white(), float duration = 0.0f);
void DrawRay(Vector3 start, Vector3 direction, Color color = Color::white(), float duration = 0.0f);
}  // namespace Debug
