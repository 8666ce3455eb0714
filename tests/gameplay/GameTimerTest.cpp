/*
 * Checks the level timer by setting its countdown by hand, starting its routine and reading the
 * text, the remaining time and the log.
 */
#include "GameplayFixture.h"

#include "platform/Text.h"

TEST_F(GameplayFixture, TimerTakesTheLevelTimeAndATickShowsMinutesAndSeconds) {
    EnterLevel(0);
    EXPECT_FLOAT_EQ(timer->finalcountdown, 90);
    struct Case {
        float before;
        const char* shown;
    };
    // A second comes off before the text is written: 91 becomes 90 and shows 01:30, 186 becomes
    // 185 and shows 03:05. At 0.5 the remainder is -0.5, and rounding down gives -1 for both
    // parts.
    for (const Case c : {Case{91, "01:30"}, Case{186, "03:05"}, Case{60.5f, "00:59"}, Case{0.5f, "-01:-01"}}) {
        SCOPED_TRACE(c.before);
        timer->finalcountdown = c.before;
        timer->StartRoutine(timer->Wait());
        EXPECT_EQ(timer->TimerUI->text(), c.shown);
        RunSeconds(1.1);
    }
}

// Only an exact 0 counts as expired; it only writes its message.
TEST_F(GameplayFixture, TimerTickExpiresOnlyAtExactlyZero) {
    EnterLevel(2);
    struct Case {
        float before, after;
        bool expired;
    };
    // 1 lands exactly on 0, while 0.5 steps over it to -0.5 and goes unnoticed.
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
