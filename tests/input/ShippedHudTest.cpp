// The shipped HUD's light: the F key and the HUD's Light button both switch the flashlight on the
// player's camera.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "engine/content/ContentPaths.h"
#include "engine/input/DesktopInput.h"
#include "platform/Button.h"
#include "platform/Flashlight.h"

namespace {
TEST(ShippedHudTest, FKeyAndLightButtonToggleThePlayersFlashlight) {
    EngineOptions options;
    options.logSink = [](const LogEntry&) {};
    Game game = MakeGame(options, ContentPaths::Root());
    Engine& engine = *game.engine;
    ASSERT_TRUE(engine.LoadSceneImmediately("GamePlay"));
    GameObject* camera = engine.Find("Player/PlayerCam");
    ASSERT_NE(camera, nullptr);
    Flashlight* light = camera->GetComponent<Flashlight>();
    ASSERT_NE(light, nullptr);
    ASSERT_TRUE(light->isOn);
    DesktopInput input([](int& w, int& h) { w = 1280, h = 720; }, nullptr);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_f;
    input.Handle(engine, key);
    EXPECT_FALSE(light->isOn);
    GameObject* button = engine.Find("Canvas/HUD/LightBtn");
    ASSERT_NE(button, nullptr);
    button->GetComponent<Button>()->Press();
    EXPECT_TRUE(light->isOn);
}
}  // namespace
