// The shipped HUD's keys: the F key and the HUD's Light button both switch the flashlight on the
// player's camera, and P both pauses and resumes.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "engine/content/ContentPaths.h"
#include "engine/input/DesktopInput.h"
#include "platform/Button.h"
#include "frontend/SoundManager.h"
#include "platform/Flashlight.h"
#include "platform/Preferences.h"
#include "platform/Time.h"

namespace {
SDL_Event KeyDown(SDL_Keycode sym) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = sym;
    return key;
}

TEST(ShippedHudTest, PKeyPausesAndResumes) {
    Game game = MakeGame(EngineOptions::Quiet(), ContentPaths::Root());
    Engine& engine = *game.engine;
    ASSERT_TRUE(engine.LoadSceneImmediately("GamePlay"));
    GameObject* panel = engine.Find("Canvas/HUD/PausePanel");
    ASSERT_NE(panel, nullptr);
    DesktopInput input([](int& w, int& h) { w = 1280, h = 720; }, nullptr);
    // Each press is let settle: the panel pops in and, after Resume, shrinks before it hides.
    for (const bool paused : {true, false, true}) {
        input.Handle(engine, KeyDown(SDLK_p));
        engine.RunFrames(90);
        EXPECT_EQ(panel->activeSelf(), paused);
        EXPECT_EQ(Time::timeScale(), paused ? 0.0f : 1.0f);
    }
}

// Music switched off on the menu shows as off on the level's HUD, so one press turns it back on.
TEST(ShippedHudTest, TheHudsMusicSwitchStartsAsTheMenuLeftIt) {
    Game game = MakeGame(EngineOptions::Quiet(), ContentPaths::Root());
    Engine& engine = *game.engine;
    // The sound manager comes with the first scene and outlives it.
    ASSERT_TRUE(engine.LoadSceneImmediately("Loading"));
    engine.RunFrames(1);
    ASSERT_TRUE(SoundManager::Instance);
    SoundManager::Instance->SetMusicEnabled(false);
    ASSERT_TRUE(engine.LoadSceneImmediately("GamePlay"));
    engine.RunFrames(2);
    ASSERT_TRUE(SoundManager::Instance);
    EXPECT_FALSE(SoundManager::Instance->MusicEnabled());
    EXPECT_FALSE(engine.Find("Canvas/HUD/Sound/MusicOn")->activeSelf());
    EXPECT_TRUE(engine.Find("Canvas/HUD/Sound/MusicOff")->activeSelf());
    EXPECT_TRUE(engine.Find("Canvas/HUD/Sound/EffectsOn")->activeSelf());
}

TEST(ShippedHudTest, FKeyAndLightButtonToggleThePlayersFlashlight) {
    Game game = MakeGame(EngineOptions::Quiet(), ContentPaths::Root());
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
