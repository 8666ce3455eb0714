// The object the 3D view is seen from: a running cinematic, else the player's camera.
#include <gtest/gtest.h>

#include "engine/render/ViewCamera.h"
#include "platform/FirstPersonController.h"
#include "support/EngineFixture.h"

namespace {
// Changes one scene step by step and asks FindViewCamera for the view along the way, so the order
// of the steps matters. An active child of Cinematics wins over the player's cameraObject, which
// in turn wins over the player's first child.
class ViewCameraTest : public EngineFixture {};

TEST_F(ViewCameraTest, ACinematicTakesTheViewFromThePlayerWhileItRuns) {
    EXPECT_EQ(FindViewCamera(*engine), nullptr) << "a menu has no 3D view";
    GameObject& player = Object("Player");
    GameObject& head = Object("Head", &player);
    GameObject& eyes = Object("Eyes", &player);
    auto& controller = Add<FirstPersonController>(player);
    EXPECT_EQ(FindViewCamera(*engine), &head) << "the first child when no camera is named";
    controller.cameraObject = eyes;
    EXPECT_EQ(FindViewCamera(*engine), &eyes);

    GameObject& cinematics = Object("Cinematics");
    GameObject& start = Object("Start", &cinematics, false);
    EXPECT_EQ(FindViewCamera(*engine), &eyes) << "a cinematic waiting to run";
    start.SetActive(true);
    EXPECT_EQ(FindViewCamera(*engine), &start);
    start.SetActive(false);
    // With the cinematic and the player both inactive, the view falls to SpareCamera.
    player.SetActive(false);
    GameObject& spare = Object("SpareCamera");
    EXPECT_EQ(FindViewCamera(*engine), &spare);
}
}  // namespace
