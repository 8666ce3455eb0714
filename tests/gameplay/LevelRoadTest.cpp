// One level of the campaign from its start step to the continue button, and the task chains of the
// level shapes in between.
#include "GameplayFixture.h"

#include <algorithm>

#include "platform/Collider.h"
#include "platform/Preferences.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/TouchControls.h"

namespace {
// The tolerance is on the distance between the points, so rounding in the transform maths passes
// while a pose that is off by a visible amount does not.
bool Near(Vector3 a, Vector3 b) { return (a - b).Magnitude() < 1e-4f; }
}  // namespace

TEST_F(GameplayFixture, StartStepLoadsTheSavedLevelAndSetsItsRecordUp) {
    // A value other than the expected 0 is stored first, so the check further down can pass only
    // if the start step writes the key.
    Preferences::SetInt("attack", 1);
    editScene = [this] { director->ObjectiveText->SetText("left over"); };
    // Level 2 is saved while level 1 is held. The expected 2 therefore shows that the start step
    // takes the stored level and replaces the held one.
    EnterLevel(2, 0, 1);
    EXPECT_EQ(state->CurrentLevel, 2);
    // The director starts before the HUD, so its event comes first.
    EXPECT_EQ(designEvents, (std::vector<std::string>{"Gameplay:Level_2:Started", "Gameplay:Started"}));
    EXPECT_TRUE(Logged("current level 2"));
    // The fallback of -1 separates a key that was reset to 0 from a key that was removed.
    EXPECT_EQ(Preferences::GetInt("attack", -1), 0);
    EXPECT_FALSE(TouchControls::cursorLocked());
    for (const char* shown : {"Env_0_2", "Footsteps_0_2", "Player", "PlayerCam", "PlayerControls", "ObjectivePanel",
                              "Pickup_0_2_0", "Pickup_0_2_1", "EndPoint", "Nun_0_2", "Nurse_0_2"})
        EXPECT_TRUE(Active(shown)) << shown;
    // The objective replaces whatever the text held.
    EXPECT_EQ(Objective(), "Objective 0_2");
    // The expected x equals the level number here and for the end point, so a pose taken from
    // another level's record would fail.
    EXPECT_TRUE(Near(Named("Player").transform().position(), {2, 0, 1}));
    EXPECT_NEAR(Named("Player").transform().eulerAngles().y, 90, 1e-3);
    EXPECT_TRUE(Near(Named("EndPoint").transform().position(), {2, 0, 50}));
    EXPECT_NEAR(Named("EndPoint").transform().eulerAngles().y, 180, 1e-3);
    EXPECT_FALSE(Active("HintOffer"));
    // The director's own nun stays up at level 2, unlike at level 0, where the start cinematic
    // leaves it hidden.
    EXPECT_TRUE(Active("NUN"));
}

// The door rule runs before the saved level is loaded, so it sees the level held from the scene before.
TEST_F(GameplayFixture, DoorOfLevelThreeFollowsTheHeldLevel) {
    struct Case {
        int held, saved, mode;
        bool doorStays;
    };
    // The second and third cases tell the two levels apart. With 0 held and 3 saved the door stays
    // although level 3 is played, and with 3 held and 4 saved it goes although level 4 is played.
    // The last case repeats the first in mode 1, where the rule does not apply.
    for (const Case c : {Case{3, 3, 0, false}, Case{0, 3, 0, true}, Case{3, 4, 0, false}, Case{3, 3, 1, true}}) {
        SCOPED_TRACE(testing::Message() << "held " << c.held << " saved " << c.saved << " mode " << c.mode);
        EnterLevel(c.saved, c.mode, c.held);
        EXPECT_EQ(Active("DoorToUnUnlock"), c.doorStays);
    }
}

TEST_F(GameplayFixture, LevelZeroPlaysTheStartCinematicAndActivatesTheLevelTenSecondsLater) {
    EnterLevel(0);
    EXPECT_TRUE(Active("StartCin"));
    EXPECT_TRUE(Active("EndPoint"));  // hidden by the cinematic, placed again in the same step
    for (const char* hidden : {"NUN", "Player", "PlayerControls", "ObjectivePanel", "Pickup_0_0_0", "Env_0_0"})
        EXPECT_FALSE(Active(hidden)) << hidden;
    // The checks bracket two moments counted from the start step. The cinematic is still up at 7.9
    // s and gone at 8.1 s, and the player is still hidden at 9.9 s and shown at 10.1 s. The gap
    // between them belongs to neither, so the player has to stay hidden when the cinematic goes.
    RunSeconds(kStartCinTime - 0.1);
    EXPECT_TRUE(Active("StartCin"));
    RunSeconds(0.2);
    EXPECT_FALSE(Active("StartCin"));
    EXPECT_FALSE(Active("Player"));
    RunSeconds(10 - kStartCinTime - 0.2);
    EXPECT_FALSE(Active("Player"));
    RunSeconds(0.2);
    for (const char* shown : {"Player", "PlayerCam", "PlayerControls", "ObjectivePanel", "Pickup_0_0_0", "Env_0_0"})
        EXPECT_TRUE(Active(shown)) << shown;
    EXPECT_EQ(Objective(), "Objective 0_0");
    EXPECT_FALSE(Active("NUN"));
}

TEST_F(GameplayFixture, LongStartCinematicStaysOverTheActivatedLevel) {
    // The cinematic's length and the ten-second activation are separate waits. With 12 s the level
    // is active at 10.2 s under a cinematic that ends by 12.2 s, so lengthening the cinematic does
    // not postpone the level.
    editScene = [this] { director->StartCinTime = 12; };
    EnterLevel(0);
    RunSeconds(10.2);
    EXPECT_TRUE(Active("Player"));
    EXPECT_TRUE(Active("StartCin"));
    RunSeconds(2);
    EXPECT_FALSE(Active("StartCin"));
}

// Each mode-0 level shape: where the end point comes from and what the task buttons reveal.
TEST_F(GameplayFixture, TaskChainsOfTheLevelShapes) {
    // The flags say whether the end point is up from the start, whether the pick button brings it
    // up, and whether a second task has to be opened first. Level 14 sets none of them, so its end
    // point stays hidden through the whole chain.
    struct Case {
        int level;
        bool endAtStart, endByPick, twoTasks;
        const char* prop;  // shown at start by the props holder, or null
        bool propStaysAfterNextTask;
    };
    const Case cases[] = {
        {2, true, false, false, nullptr, false},   {9, true, false, false, nullptr, false},
        {3, false, true, false, nullptr, false},   {13, false, true, false, nullptr, false},
        {4, false, true, true, "fuse", true},      {6, false, true, true, "trappedMan", false},
        {8, false, true, true, "cage", false},     {10, false, true, true, "trappedFriend", false},
        {11, false, true, true, "trappedFriend", false}, {14, false, false, false, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        EnterLevel(c.level);
        const std::string tag = "0_" + std::to_string(c.level);
        const Levels& record = Record(c.level);
        EXPECT_EQ(Active("EndPoint"), c.endAtStart);
        // Levels with one task show both pickups from the start. Levels with two tasks hold the
        // second one back until the next-task button is pressed.
        EXPECT_EQ(Active("Pickup_" + tag + "_1"), !c.twoTasks);
        if (c.prop) {
            EXPECT_TRUE(Active(c.prop));
        }
        if (c.twoTasks) {
            auto* volume = record.Pickables[1]->GetComponent<BoxCollider>();
            // Levels 10 and 11 start with the second pickup's collider already enabled, though its
            // object is hidden. On the other two-task levels the collider starts disabled, and the
            // next-task press has to enable it as well as show the object.
            EXPECT_EQ(volume->enabled(), c.level == 10 || c.level == 11);
            // The button is shown by hand, because the check that the handler hides it would prove
            // nothing if it were already hidden.
            hud->pickNext->SetActive(true);
            Press(*hud, "OnClickNextTask");
            EXPECT_TRUE(Logged("pickNext"));
            EXPECT_FALSE(Active("pickNext"));
            EXPECT_FALSE(Active("Pickup_" + tag + "_0"));
            EXPECT_TRUE(Active("Pickup_" + tag + "_1"));
            EXPECT_TRUE(volume->enabled());
            EXPECT_EQ(Objective(), "Second task " + tag);
            EXPECT_TRUE(Active("ObjectivePanel"));
            // Of the props in the table, the fuse outlasts the next-task press, while the man, the
            // cage and the friend are hidden by it.
            EXPECT_EQ(Active(c.prop), c.propStaysAfterNextTask);
            // Opening the second task must not open the way out; on these levels that waits for
            // the pick button.
            EXPECT_FALSE(Active("EndPoint"));
        }
        hud->PickBtn->SetActive(true);
        Press(*hud, "OnClickPickBtn");
        EXPECT_FALSE(Active("PickBtn"));
        EXPECT_FALSE(Active("ObjectivePanel"));
        EXPECT_FALSE(Active("Pickup_" + tag + "_0"));
        EXPECT_FALSE(Active("Pickup_" + tag + "_1"));
        EXPECT_TRUE(Logged("disabled Pickup_" + tag + "_1"));
        // For level 8 the pick brings the end point up at {8, 0, 50}. For level 2 it was up before
        // and has to survive the pick, and for level 14 it stays hidden.
        EXPECT_EQ(Active("EndPoint"), c.endAtStart || c.endByPick);
        if (c.endByPick) {
            EXPECT_TRUE(Near(Named("EndPoint").transform().position(), {float(c.level), 0, 50}));
        }
        // Messages such as "pickNext" are the same for each level, so one left over from this case
        // could satisfy the next.
        log.clear();
    }
}

TEST_F(GameplayFixture, ModeOneGetsOnlyTheEnemiesAndTheModeFreeSteps) {
    Preferences::SetInt("CurrentLevel", 2);
    EnterLevel(2, 1);
    EXPECT_TRUE(Active("Nun_1_2"));
    EXPECT_TRUE(Active("Nurse_1_2"));
    for (const char* untouched : {"Env_1_2", "Footsteps_1_2", "ObjectivePanel", "Pickup_1_2_0", "EndPoint"})
        EXPECT_FALSE(Active(untouched)) << untouched;
    EXPECT_EQ(Objective(), "");
    // The press still runs the handler in mode 1, but it must neither reveal the end point nor log
    // its message.
    Press(*hud, "OnClickPickBtn");
    EXPECT_FALSE(Active("EndPoint"));
    const auto messages = Messages(LogLevel::Message);
    // The count compares whole messages, so a longer one that merely contains the word is not
    // counted.
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "pick"), 0);
}

TEST_F(GameplayFixture, EndPointLeadsToTheEndCinematicAndTheContinueButton) {
    EnterLevel(7);
    designEvents.clear();
    ReachEndPoint();
    EXPECT_EQ(designEvents, (std::vector<std::string>{"Gameplay:Level_7:Completed"}));
    // The player is still there right after the end point is reached; the switch to the cinematic
    // comes about a second and a half later.
    EXPECT_TRUE(Active("Player"));
    RunSeconds(1.55);
    for (const char* hidden : {"Player", "PlayerControls", "EndPoint", "HintPanel", "ObjectivePanel", "Nun_0_7",
                               "Nurse_0_7"})
        EXPECT_FALSE(Active(hidden)) << hidden;
    EXPECT_TRUE(Active("EndCin_0_7"));
    EXPECT_TRUE(Logged("CIN OBJEndCin_0_7"));
    // The continue button's 6 s run from the end point, not from the cinematic's start: hidden at
    // 5.9 s, shown at 6.1 s. The cinematic started later, so it is still up then and gone by 7.6
    // s.
    RunSeconds(kEndCinTime - 1.55 - 0.1);
    EXPECT_FALSE(Active("ContinueBtn"));
    RunSeconds(0.2);
    EXPECT_TRUE(Active("ContinuePanel"));
    EXPECT_TRUE(Active("ContinueBtn"));
    EXPECT_TRUE(Active("EndCin_0_7"));
    RunSeconds(1.5);
    EXPECT_FALSE(Active("EndCin_0_7"));
    EXPECT_TRUE(Logged("wait for seconds 6"));
}

TEST_F(GameplayFixture, EndCinematicTimesAtTheirEdges) {
    // No cinematic object: nothing plays, but the continue button still waits its time.
    editScene = [this] { Record(1).EndCinObj.clear(); };
    EnterLevel(1);
    ReachEndPoint();
    RunSeconds(kEndCinTime - 0.1);
    EXPECT_FALSE(Active("ContinueBtn"));
    EXPECT_FALSE(Logged("CIN OBJ"));
    RunSeconds(0.2);
    EXPECT_TRUE(Active("ContinueBtn"));

    // A time of 0: the button shows one frame later, with the fade still up.
    editScene = [this] { Record(2).EndCinTime = {0}; };
    EnterLevel(2);
    ReachEndPoint();
    EXPECT_FALSE(Active("ContinueBtn"));
    Step();
    EXPECT_TRUE(Active("ContinueBtn"));
    EXPECT_TRUE(Active("EndFadeInPanel"));

    // No times at all: the button shows at once.
    editScene = [this] { Record(3).EndCinTime.clear(); Record(3).EndCinObj.clear(); };
    EnterLevel(3);
    ReachEndPoint();
    // No Step comes before this check, unlike in the case with a time of 0: an empty list means no
    // wait at all, not a wait of one frame.
    EXPECT_TRUE(Active("ContinueBtn"));
}

TEST_F(GameplayFixture, PausingDuringTheEndCinematicDelaysTheContinueButton) {
    EnterLevel(5);
    ReachEndPoint();
    RunSeconds(2);
    Press(*hud, "Pause");
    // Ten real seconds would be more than enough for the 6 s wait, so the button staying hidden
    // shows that the wait stands still. After the resume it has about 4 s left, checked at 3.8 s
    // and 4.2 s.
    RunSeconds(10);
    EXPECT_FALSE(Active("ContinueBtn"));
    Press(*hud, "Resume");
    RunSeconds(kEndCinTime - 2 - 0.2);
    EXPECT_FALSE(Active("ContinueBtn"));
    RunSeconds(0.4);
    EXPECT_TRUE(Active("ContinueBtn"));
}

TEST_F(GameplayFixture, ContinueBelowNineteenLoadsTheNextLevel) {
    // The first level, one in the middle and the last one that still has a successor.
    for (const int level : {0, 12, 18}) {
        SCOPED_TRACE(level);
        EnterLevel(level);
        designEvents.clear();
        // Game time is stopped first so that the scale of 1 must come from the handler. Left at 0,
        // it would be carried into the next scene.
        Time::SetTimeScale(0);
        Press(*hud, "onClickContinueBtn");
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(state->CurrentLevel, level + 1);
        // The event names the level being asked for, not the one just finished: continuing from 12
        // reports Level_13.
        EXPECT_EQ(designEvents,
                  (std::vector<std::string>{"Gameplay:Level_" + std::to_string(level + 1) + ":Requested"}));
        EXPECT_TRUE(Logged("Loading Next Level"));
        // The scene switch takes effect in the engine's next step, so the active scene is read
        // after it.
        Step();
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Loading");
    }
}

TEST_F(GameplayFixture, ContinueAtNineteenCompletesTheCampaign) {
    EnterLevel(19);
    designEvents.clear();
    Press(*hud, "onClickContinueBtn");
    // The held level wraps to 0 at the press, well before the panel opens, and no event asks for a
    // further level.
    EXPECT_EQ(state->CurrentLevel, 0);
    EXPECT_TRUE(designEvents.empty());
    EXPECT_FALSE(Active("PlayerControls"));
    // The complete panel waits 5 s, checked at 4.9 s and 5.1 s.
    RunSeconds(4.9);
    EXPECT_FALSE(Active("LevelCompletePanel"));
    RunSeconds(0.2);
    EXPECT_TRUE(Active("LevelCompletePanel"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "GamePlay");
    // The held level is already 0, so nothing is recorded.
    EXPECT_FALSE(Preferences::HasKey("LevelsCompletedMode1"));
    // The panel pops in on real time while game time stands still.
    RunSeconds(0.65);
    for (const char* part : {"CompleteFG", "CompleteText", "CompleteHome"})
        EXPECT_FLOAT_EQ(Named(part).transform().localScale().x, 1) << part;
}

TEST_F(GameplayFixture, ContinueInModeOneOnlyRestoresTheTimeScale) {
    EnterLevel(1, 1);
    designEvents.clear();
    Time::SetTimeScale(0);
    Press(*hud, "onClickContinueBtn");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(state->CurrentLevel, 1);
    EXPECT_TRUE(designEvents.empty());
    // A load requested by mistake would show up only after a step, so without this one the scene
    // check could not fail.
    Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "GamePlay");
}

TEST_F(GameplayFixture, LevelThirteenCompletesAtTheEndPoint) {
    EnterLevel(13);
    ReachEndPoint();
    // This level skips the delay seen at level 7: the cinematic is up and the player hidden as
    // soon as the end point is reached.
    EXPECT_TRUE(Active("EndCin_0_13"));
    EXPECT_FALSE(Active("Player"));
    RunSeconds(5.1);
    EXPECT_TRUE(Active("LevelCompletePanel"));
    // The held level is still 13 when the panel opens, so it is recorded, whereas the campaign's
    // last level has already gone back to 0 by then.
    EXPECT_EQ(Preferences::GetInt("LevelsCompletedMode1", 0), 13);
    // The cinematic's own wait (6 s) is caught by the stopped game time.
    RunSeconds(3);
    EXPECT_TRUE(Active("EndCin_0_13"));
}

TEST_F(GameplayFixture, DeathCinematicStaysAfterItsTime) {
    EnterLevel(2);
    Press(*director, "ActiveDeathCin");  // scene content starts it by name
    EXPECT_FALSE(Active("ObjectivePanel"));
    EXPECT_TRUE(Active("DeathCin"));
    EXPECT_FALSE(Active("Nun_0_2"));
    RunSeconds(4);
    EXPECT_TRUE(Active("DeathCin"));
}

// The level's progress events carry the level number in decimal, as the analytics service groups them.
TEST_F(GameplayFixture, LevelProgressEventsNameTheLevel) {
    EnterLevel(12);
    EXPECT_EQ(designEvents.front(), "Gameplay:Level_12:Started");
    designEvents.clear();
    ReachEndPoint();
    RunSeconds(kEndCinTime + 0.1);
    Press(*hud, "onClickContinueBtn");
    EXPECT_EQ(designEvents, (std::vector<std::string>{"Gameplay:Level_12:Completed", "Gameplay:Level_13:Requested"}));
    Step();  // the switch to "Loading"
    EnterLevel(13);
    designEvents.clear();
    Press(*hud, "Home");
    // Home puts the held level back to 0, so the event must be built before that reset to carry
    // 13.
    EXPECT_EQ(designEvents, (std::vector<std::string>{"Gameplay:Level_13:HomeBtnClicked"}));
}
