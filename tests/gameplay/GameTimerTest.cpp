#include "GameplayFixture.h"

#include "platform/Text.h"

// Wait's own edge cases, with the countdown held (no controls, so the level is not in play).
TEST_F(GameplayFixture, TimerTakesTheLevelTimeAndATickShowsMinutesAndSeconds) {
    EnterLevel(0);
    EXPECT_FLOAT_EQ(timer->finalcountdown, 90);
    director->PlayerControls->SetActive(false);
    struct Case {
        float before;
        const char* shown;
    };
    for (const Case c : {Case{91, "01:30"}, Case{186, "03:05"}, Case{60.5f, "00:59"}, Case{0.5f, "-01:-01"}}) {
        SCOPED_TRACE(c.before);
        timer->finalcountdown = c.before;
        Press(*timer, "Wait");  // scene content may start the tick by name
        EXPECT_EQ(timer->TimerUI->text(), c.shown);
        RunSeconds(1.1);
    }
}

// Only an exact 0 counts as expired; the tick itself only writes its message.
TEST_F(GameplayFixture, TimerTickExpiresOnlyAtExactlyZero) {
    EnterLevel(2);
    director->PlayerControls->SetActive(false);
    struct Case {
        float before, after;
        bool expired;
    };
    for (const Case c : {Case{1, 0, true}, Case{0.5f, -0.5f, false}}) {
        SCOPED_TRACE(c.before);
        log.clear();
        timer->finalcountdown = c.before;
        timer->ClockTick = true;
        timer->StartRoutine(timer->Wait());
        RunSeconds(1.1);
        EXPECT_FLOAT_EQ(timer->finalcountdown, c.after);
        EXPECT_EQ(Logged("Level Failed///////////////"), c.expired);
        EXPECT_EQ(timer->ClockTick, c.expired);
        EXPECT_FALSE(Active("LevelFailedPanel"));
    }
}

// The countdown runs one tick a second of game time while the level is in play: not during the
// start cinematic, not while paused.
TEST_F(GameplayFixture, CountdownTicksOnlyWhileTheLevelIsInPlay) {
    EnterLevel(0);
    EXPECT_EQ(timer->TimerUI->text(), "01:30");  // shown at once, before any tick
    RunSeconds(9.5);
    EXPECT_FLOAT_EQ(timer->finalcountdown, 90);  // the start cinematic
    RunSeconds(3.6);  // playable from 10 s: ticks at 10, 11, 12 and 13
    EXPECT_FLOAT_EQ(timer->finalcountdown, 86);
    EXPECT_EQ(timer->TimerUI->text(), "01:26");
    Press(*hud, "Pause");
    RunSeconds(5);
    EXPECT_FLOAT_EQ(timer->finalcountdown, 86);
    Press(*hud, "Resume");
    RunSeconds(2.5);
    EXPECT_FLOAT_EQ(timer->finalcountdown, 84);
}

// At an exact 0 the level fails the usual way, once; a time that skips 0 stops below it.
TEST_F(GameplayFixture, CountdownAtExactlyZeroFailsTheLevelBecauseTimeRanOut) {
    struct Case {
        float left;
        bool fails;
    };
    for (const Case c : {Case{3, true}, Case{2.5f, false}}) {
        SCOPED_TRACE(c.left);
        log.clear();
        EnterLevel(2);
        const int failedSounds = Plays("LevelFailedClip");
        timer->finalcountdown = c.left;
        RunSeconds(4.5);
        EXPECT_EQ(Logged("Level failed: time ran out"), c.fails);
        EXPECT_EQ(Logged("Level Failed///////////////"), c.fails);
        EXPECT_EQ(Active("PlayerControls"), !c.fails);
        RunSeconds(10.5);
        EXPECT_EQ(Active("LevelFailedPanel"), c.fails);
        EXPECT_FLOAT_EQ(timer->finalcountdown, c.fails ? 0 : -0.5f);
        EXPECT_EQ(Plays("LevelFailedClip") - failedSounds, c.fails ? 2 : 0);  // at once, and with the panel
        Press(*hud, "Restart");
        Step();
    }
}

TEST_F(GameplayFixture, SecondTimerDoesNotReplaceTheFirst) {
    EnterLevel(2);
    GameObject& other = engine->CreateObject("OtherTimer");
    other.AddComponent<GameTimer>();
    const SceneObject otherHandle = other;
    Step();
    EXPECT_TRUE(GameTimer::instance == timer);
    // The later timer's object stays alive; it merely does not become the shared instance.
    EXPECT_TRUE(otherHandle);
}
