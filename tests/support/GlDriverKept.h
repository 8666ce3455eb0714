#pragma once
// One offscreen window open for the whole run keeps the system's GL driver loaded between tests, so
// what the driver keeps for itself stays reachable (and named) when the leak check runs at exit.
// Each test program that draws includes this; being inline, a program holds one window however
// many of its files include it.
#include <gtest/gtest.h>

#include "engine/render/Window.h"

inline Window* keptWindow = nullptr;
class GlDriverKept : public ::testing::Environment {
public:
    void SetUp() override { keptWindow = new Window(WindowOptions{64, 64, true, false}); }
};
inline const auto* const kGlDriverKept = ::testing::AddGlobalTestEnvironment(new GlDriverKept);
