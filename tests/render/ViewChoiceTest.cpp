// Which camera the 3D view is seen from, across the states content and cinematics put cameras in.
#include <gtest/gtest.h>

#include "engine/render/ViewCamera.h"
#include "platform/Camera.h"
#include "platform/FirstPersonController.h"
#include "support/EngineFixture.h"

namespace {
struct CameraState {
    int depth;
    bool active, enabled;
};

struct ChoiceCase {
    const char* what;
    std::vector<CameraState> cameras;
    int expected;  // index of the chosen camera, -1: none
};

class ViewChoiceTest : public EngineFixture, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ViewChoiceTest, TheHighestEnabledActiveCameraIsTheView) {
    std::vector<const Camera*> cameras;
    for (const CameraState& state : GetParam().cameras) {
        GameObject& object = Object("Cam" + std::to_string(cameras.size()), nullptr, state.active);
        Camera& camera = Add<Camera>(object);
        camera.depth = state.depth;
        camera.SetEnabled(state.enabled);
        cameras.push_back(&camera);
    }
    const Camera* chosen = HighestCamera(cameras);
    const int index = chosen ? static_cast<int>(std::find(cameras.begin(), cameras.end(), chosen) - cameras.begin()) : -1;
    EXPECT_EQ(index, GetParam().expected);
}

const std::vector<ChoiceCase> kCases = {
    {"NoCamera", {}, -1},
    {"OnlyThePlayer", {{0, true, true}}, 0},
    {"ACinematicOutranksThePlayer", {{0, true, true}, {1, true, true}}, 1},
    {"AnInactiveCinematicDoesNot", {{0, true, true}, {1, false, true}}, 0},
    {"NorADisabledOne", {{0, true, true}, {1, true, false}}, 0},
    {"ATieGoesToTheFirst", {{1, true, true}, {1, true, true}}, 0},
    {"NegativeDepthsStillCount", {{-2, true, true}, {-1, true, true}}, 1},
    {"AllOff", {{0, false, true}, {3, true, false}}, -1},
};

INSTANTIATE_TEST_SUITE_P(States, ViewChoiceTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.what); });

class ViewFallbackTest : public EngineFixture {};

// Content that places no Camera keeps the older rule; a running cinematic rig without a Camera of
// its own still takes the view from the player's depth-0 camera.
TEST_F(ViewFallbackTest, CinematicRigsAndTheOlderRuleStillGiveAView) {
    GameObject& player = Object("Player");
    GameObject& eyes = Object("Eyes", &player);
    Add<FirstPersonController>(player).cameraObject = eyes;
    EXPECT_EQ(FindViewCamera(*engine), &eyes);
    Add<Camera>(eyes);
    GameObject& cinematics = Object("Cinematics");
    GameObject& start = Object("Start", &cinematics, false);
    EXPECT_EQ(FindViewCamera(*engine), &eyes);
    start.SetActive(true);
    EXPECT_EQ(FindViewCamera(*engine), &start);
    Add<Camera>(start).depth = -1;  // a rig with its own lens keeps its own depth
    EXPECT_EQ(FindViewCamera(*engine), &eyes);
}
}  // namespace
