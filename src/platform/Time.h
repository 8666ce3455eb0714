#pragma once
// The frame clock. The step is fixed at the start of each frame: scaled = real * time scale.
namespace Time {
float time();
float unscaledTime();
double timeAsDouble();
double unscaledTimeAsDouble();
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
float timeScale();
// Takes effect from the next frame.
void SetTimeScale(float scale);
int frameCount();
}  // namespace Time
