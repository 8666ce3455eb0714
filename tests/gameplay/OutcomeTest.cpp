// The level's outcomes and the HUD buttons around them: failure, completion records, pause and
// resume, restart and home.
#include "GameplayFixture.h"

#include <algorithm>

#include "platform/Preferences.h"
#include "support/AllocationCounter.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

TEST_F(GameplayFixture, FailureHidesTheControlsAtOnceAndOpensThePanelTenSecondsLater) {
    EnterLevel(2);
    // The position before the failure is kept to show later that the shake has not moved the
    // camera.
    const Vector3 camera = Named("PlayerCam").transform().position();
    // Sounds are compared with a count taken beforehand, so plays from before the failure do not
    // matter. The clip is then expected twice: at the failure itself and again with the panel.
    const int failedBefore = Plays("LevelFailedClip");
    hud->OnLevelFailed.Invoke();
    EXPECT_FALSE(Active("PlayerControls"));
    EXPECT_TRUE(Active("Player"));
    EXPECT_TRUE(Logged("delegate of fail "));
    EXPECT_EQ(Plays("LevelFailedClip"), failedBefore + 1);
    // The ten-second delay is checked on both sides, at 9.9 s and 10.1 s.
    RunSeconds(9.9);
    EXPECT_FALSE(Active("LevelFailedPanel"));
    RunSeconds(0.2);
    EXPECT_TRUE(Active("LevelFailedPanel"));
    EXPECT_TRUE(Logged("rewarded called on failed "));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Plays("LevelFailedClip"), failedBefore + 2);
    for (const char* hidden : {"GameTimer", "TimerImg", "TimerText", "PlayerControls", "Player", "ObjectivePanel"})
        EXPECT_FALSE(Active(hidden)) << hidden;
    // The panel pops in on real time, then its restart button pulses; the camera shake is on game
    // time, which has stopped.
    RunSeconds(0.65);
    for (const char* part : {"FailedFG", "FailedHome"}) EXPECT_FLOAT_EQ(Named(part).transform().localScale().x, 1);
    float largest = 0;
    // A single frame could catch the pulse near its resting size, so the largest scale over 30
    // frames is taken. It must pass 1.05, which shows that the button moves, and stay within 1.1
    // plus a little rounding.
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        largest = std::max(largest, Named("FailedRestart").transform().localScale().x);
    }
    EXPECT_GT(largest, 1.05f);
    EXPECT_LE(largest, 1.1f + 1e-4f);
    EXPECT_TRUE((Named("PlayerCam").transform().position() - camera).Magnitude() < 1e-5f);
}

TEST_F(GameplayFixture, EachFailureRunsItsOwnDelay) {
    EnterLevel(2);
    // Both outcomes log the same text, so they have to be counted; a plain search for the message
    // could not tell one from two.
    auto outcomes = [this] {
        const auto messages = Messages(LogLevel::Message);
        return std::count(messages.begin(), messages.end(), "rewarded called on failed ");
    };
    hud->OnLevelFailed.Invoke();
    RunSeconds(3);
    hud->OnLevelFailed.Invoke();
    // The failures are 3 s apart and this is 10.2 s after the first, so one delay has run out and
    // the other has about 2.8 s left.
    RunSeconds(7.2);
    EXPECT_EQ(outcomes(), 1);
    // The second delay waits on game time, which the first outcome stopped.
    RunSeconds(5);
    EXPECT_EQ(outcomes(), 1);
    Time::SetTimeScale(1);
    // With game time running again, 3 s covers what was left of the second delay. The second
    // failure neither replaced the first nor was swallowed by it.
    RunSeconds(3);
    EXPECT_EQ(outcomes(), 2);
}

TEST_F(GameplayFixture, PauseFreezesGameTimeAndResumeGivesTheControlsBackAfterTheShrink) {
    EnterLevel(2);
    // The failure delay serves as a clock for game time: whatever part of its 10 s passes during
    // the pause would show as an early panel.
    hud->OnLevelFailed.Invoke();
    RunSeconds(1);
    Press(*hud, "Pause");
    EXPECT_FALSE(Active("PlayerControls"));
    EXPECT_TRUE(Active("PausePanel"));
    Step();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    RunSeconds(0.25);
    EXPECT_FLOAT_EQ(Named("PauseFG").transform().localScale().x, 1);
    // Twice the failure delay passes in real time, so a delay counted in real seconds would have
    // opened the panel by now.
    RunSeconds(20);
    EXPECT_FALSE(Active("LevelFailedPanel"));  // the failure delay waits on game time

    Press(*hud, "Resume");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(Active("PausePanel"));
    // Game time restarts at the press, but the controls come back only once the panel has shrunk
    // away: not yet at 0.1 s, done by 0.25 s.
    RunSeconds(0.1);
    EXPECT_FALSE(Active("PlayerControls"));
    RunSeconds(0.15);
    EXPECT_FALSE(Active("PausePanel"));
    EXPECT_TRUE(Active("PlayerControls"));
    EXPECT_FLOAT_EQ(Named("PauseFG").transform().localScale().x, 0);
    // About 1 s of game time passed before the pause and 0.25 s after it, so 8.6 s more makes
    // roughly 9.85 s. The next 0.3 s carries it past 10 s.
    RunSeconds(8.6);
    EXPECT_FALSE(Active("LevelFailedPanel"));
    RunSeconds(0.3);
    EXPECT_TRUE(Active("LevelFailedPanel"));
}

// Quick presses settle on the last one: paused exactly while the panel is up, whatever the timing.
TEST_F(GameplayFixture, QuickPauseAndResumePressesSettleOnTheLastOne) {
    // The trailing underscore keeps the name apart from the fixture's Press, which a local type of
    // the same name would hide in the loop below.
    struct Press_ {
        const char* handler;
        double after;  // real seconds before the next press
    };
    struct Case {
        std::vector<Press_> presses;
        bool paused;
    };
    const Case cases[] = {
        {{{"Pause", 0.3}, {"Resume", 0.1}, {"Pause", 0}}, true},  // paused again while the panel shrinks
        {{{"Pause", 0.3}, {"Resume", 0.1}, {"Pause", 0.05}, {"Resume", 0}}, false},
        {{{"Pause", 0.05}, {"Resume", 0.05}, {"Pause", 0}}, true},
        {{{"Pause", 0.3}, {"Resume", 0}, {"Resume", 0}}, false},
        {{{"Pause", 0}, {"Pause", 0}}, true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EnterLevel(2);
        for (const Press_& press : cases[i].presses) {
            Press(*hud, press.handler);
            RunSeconds(press.after);
        }
        // One second lets any growing or shrinking still under way finish, so the checks see the
        // settled state and a late step of an overtaken animation would show up here.
        RunSeconds(1);
        EXPECT_EQ(Time::timeScale() == 0, cases[i].paused);
        EXPECT_EQ(Active("PausePanel"), cases[i].paused);
        EXPECT_EQ(Active("PlayerControls"), !cases[i].paused);
        EXPECT_FLOAT_EQ(Named("PauseFG").transform().localScale().x, cases[i].paused ? 1 : 0);
        // Cases that end paused leave game time stopped, so the game is resumed before the next
        // case loads its level.
        Press(*hud, "Resume");
        RunSeconds(0.5);
    }
}

// The completed-level record only ever rises, and only mode 0 keeps it or stops the game.
TEST_F(GameplayFixture, LevelCompleteRecordsProgressWithoutLoweringIt) {
    struct Case {
        int mode, level, stored, expected;
        float timeScale;
    };
    // Level 5 leaves a stored 13 alone, raises a stored 3 to 5 and keeps an equal 5. In mode 1
    // level 2 leaves the stored 0 untouched and game time running.
    for (const Case c : {Case{0, 5, 13, 13, 0}, Case{0, 5, 3, 5, 0}, Case{0, 5, 5, 5, 0}, Case{1, 2, 0, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level << " stored " << c.stored);
        Preferences::SetInt("LevelsCompletedMode1", c.stored);
        EnterLevel(c.level, c.mode);
        Press(*hud, "LevelCOmplete");
        Step();
        EXPECT_TRUE(Active("LevelCompletePanel"));
        EXPECT_FALSE(Active("Player"));
        EXPECT_FALSE(Active("PlayerControls"));
        EXPECT_EQ(Preferences::GetInt("LevelsCompletedMode1", -1), c.expected);
        EXPECT_EQ(Time::timeScale(), c.timeScale);
        // Completing a level in mode 0 stops game time, which would otherwise carry over into the
        // next case.
        Time::SetTimeScale(1);
    }
}

TEST_F(GameplayFixture, RestartAndHomeLeaveTheLevel) {
    struct Case {
        const char* button;
        const char* scene;
        int heldAfter;
        std::vector<std::string> events;
    };
    // Restart keeps level 7 held for the reload. Home drops the held level to 0, yet the saved one
    // stays 7 in both cases, so going home costs no progress.
    const Case cases[] = {{"Restart", "Loading", 7, {}},
                          {"Home", "MainMenu", 0, {"Gameplay:Level_7:HomeBtnClicked"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        EnterLevel(7);
        designEvents.clear();
        Time::SetTimeScale(0);
        Press(*hud, c.button);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(state->CurrentLevel, c.heldAfter);
        EXPECT_EQ(Preferences::GetInt("CurrentLevel", -1), 7);
        EXPECT_EQ(designEvents, c.events);
        // The handler only requests the scene; the switch happens in this step.
        Step();
        EXPECT_EQ(SceneManager::ActiveSceneName(), c.scene);
    }
}

TEST_F(GameplayFixture, BloodImageIsOnlyEverHidden) {
    EnterLevel(2);
    // The handler is run by name after 0.5 s, so the image is still up at 0.45 s and gone at 0.55
    // s.
    hud->Invoke("ActiveBloodImg", 0.5f);
    RunSeconds(0.45);
    EXPECT_TRUE(Active("BloodImg"));
    RunSeconds(0.1);
    EXPECT_FALSE(Active("BloodImg"));
}

// Waiting out the end cinematic and showing the pulsing failed panel cost no allocation per frame.
TEST_F(GameplayFixture, LevelFramesAllocateNothingOnceRunning) {
    SKIP_WITHOUT_ALLOCATION_COUNTER();
    EnterLevel(4);
    ReachEndPoint();
    // Reaching the end point and starting the cinematic may allocate, so counting begins only
    // after those frames and covers the plain waiting.
    Step(100);  // past the end cinematic's start
    AllocationCounter::Start();
    Step(200);
    EXPECT_EQ(AllocationCounter::Stop(), 0);

    EnterLevel(4);
    hud->OnLevelFailed.Invoke();
    // The panel opens at 10 s and its parts have popped in within the next 0.65 s, so the counted
    // frames hold just the restart button's pulse.
    RunSeconds(11);
    AllocationCounter::Start();
    Step(300);
    EXPECT_EQ(AllocationCounter::Stop(), 0);
}
