/*
 * Drives the mode-selection screen in a running engine and checks what its button handlers leave
 * behind. Screen() boots the engine, wires two button objects into a new screen and steps once, so
 * a test gets it ready to press. The first test restarts for each handler and compares the sound,
 * the stored mode and the scene reached. The second samples the first button's scale while game
 * time stands still.
 */
#include "FrontendFixture.h"
#include "frontend/ModeSelectionHandler.h"
#include "gameplay/Constants.h"
#include "gameplay/GameManagerScript.h"
#include "platform/Time.h"

class ModeSelectionHandlerTest : public FrontendFixture {
protected:
    ModeSelectionHandler& Screen() {
        Boot();
        ModeSelectionHandler& screen = Object("ModeSelection").AddComponent<ModeSelectionHandler>();
        screen.Mode1btn = Object("Mode1");
        screen.Mode2btn = Object("Mode2");
        Step();
        return screen;
    }
};

TEST_F(ModeSelectionHandlerTest, ButtonsStoreTheModeLoadTheirSceneAndClickAfterwards) {
    struct Case { const char* handler; int mode; const char* scene; const char* sound; };
    const Case cases[] = {
        {"onClickMode1Btn", 0, "Loading", "sound play click"},
        {"onClickMode2Btn", 1, "Loading", "sound play click"},
        {"OnClickBackBtn", 7, "MainMenu", "sound generic click"},
    };
    for (const Case& c : cases) {
        Restart();
        Constants::currentScene = scene::Gameplay;
        ModeSelectionHandler& screen = Screen();
        // Seeded with 7, which neither mode button stores, so 0 or 1 can only come from the press
        // and the back button must leave 7 alone.
        GameManagerScript::instance->CurrentMode = 7;
        const std::size_t mark = steps.size();
        Press(screen, c.handler);
        // The whole list of steps since the mark is compared, so a second sound or another
        // recorded step fails the case too.
        EXPECT_EQ(StepsSince(mark), std::vector<std::string>{c.sound}) << c.handler;
        EXPECT_EQ(GameManagerScript::instance->CurrentMode, c.mode) << c.handler;
        Step();
        EXPECT_EQ(Scene(), c.scene) << c.handler;
        EXPECT_EQ(Constants::currentScene, scene::Gameplay) << c.handler;
        EXPECT_EQ(GameManagerScript::instance->CurrentMode, c.mode) << c.handler;  // the game state survives
    }
}

TEST_F(ModeSelectionHandlerTest, FirstModeButtonPulsesOnRealTime) {
    ModeSelectionHandler& screen = Screen();
    Time::SetTimeScale(0);
    // Each row is seconds to run and the scale expected then. The waits add up, so the samples
    // fall at 0.35, 0.7, 1.4 and 2.1 seconds; -1 marks the sample that only has to lie between 0.9
    // and 1.
    const float checks[][2] = {{0.35f, -1}, {0.35f, 0.9f}, {0.7f, 1}, {0.7f, 0.9f}};
    for (const auto& check : checks) {
        RunSeconds(check[0]);
        const float scale = screen.Mode1btn->transform().localScale().x;
        if (check[1] < 0) {
            EXPECT_LT(scale, 1.0f);
            EXPECT_GT(scale, 0.9f);
        } else {
            EXPECT_NEAR(scale, check[1], 0.005f);
        }
    }
    EXPECT_EQ(screen.Mode2btn->transform().localScale().x, 1.0f);
}
