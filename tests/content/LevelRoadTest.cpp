// The main roads through the shipped levels, driven headless and read back from the trace.
#include <gtest/gtest.h>

#include "LevelRun.h"

using nlohmann::json;

namespace {
// Builds one script action. Without a target the key is left out altogether, not written as null.
json Act(const char* what, const char* target = nullptr) {
    json action = {{"do", what}};
    if (target != nullptr) action["target"] = target;
    return action;
}
json Press(const char* target) { return Act("press", target); }
json Enter(const char* target) { return Act("enter", target); }
json WaitActive(const char* target, double timeout = 30) {
    json action = Act("wait_active", target);
    action["timeout"] = timeout;
    return action;
}
json Pause(double seconds) { return {{"do", "wait"}, {"wait", seconds}}; }
// From here on the helpers describe trace lines to look for, not actions to run. They name a few
// fields, and a line may carry more.
json Activated(const char* object) { return {{"kind", "activate"}, {"object", object}}; }
json Deactivated(const char* object) { return {{"kind", "deactivate"}, {"object", object}}; }
json Event(const std::string& id) { return {{"kind", "analytics"}, {"event", id}}; }
json Scene(const char* name) { return {{"kind", "scene"}, {"name", name}}; }
// Matches a press of whatever control; which press is meant follows from its place in the expected
// order.
json Picked() { return {{"kind", "action"}, {"do", "press"}}; }

class LevelRoadTest : public ::testing::Test {
protected:
    // Each expectation is found after the one before it, and nothing failed on the way: a broken
    // reference or a handler that threw shows up as an error line.
    void ExpectInOrder(const LevelTrace& trace, const std::vector<json>& expected) {
        EXPECT_EQ(trace.Find({{"kind", "log"}, {"level", "error"}}), -1) << trace.Dump();
        // The search resumes from the matched line, so keep a different expectation between two
        // equal ones, as the two-task test does between its picks. A failed ASSERT leaves only
        // this helper, and the calling test goes on.
        int at = 0;
        for (const json& fields : expected) {
            const int found = trace.Find(fields, at);
            ASSERT_GE(found, 0) << "missing after line " << at << ": " << fields.dump() << "\n" << trace.Dump();
            at = found;
        }
    }
    // A new one for each test; several plays within one test share it and the data it has saved.
    LevelRun run;
};
}  // namespace

// Level 0 opens on its start cinematic with the player hidden; the level is played 10 s later.
TEST_F(LevelRoadTest, TheFirstLevelOpensOnItsCinematicAndBecomesPlayable) {
    const LevelTrace trace = run.Play(0, json::array({WaitActive("Player", 15)}));
    // The hall is on stage as the scene is made, so the cinematic has a place to show.
    ExpectInOrder(trace, {Activated("Levels/Level0"), Scene("GamePlay"), Event("Gameplay:Level_0:Started"),
                          Activated("Levels/Level0/Tutorial"), Deactivated("Player"), Activated("Levels/Level0/StartCin"),
                          Activated("EndPoint"), Event("Gameplay:Started"), Deactivated("Levels/Level0/StartCin"), Activated("Player")});
    EXPECT_NEAR(trace.TimeAt(trace.Find(Activated("Player"))), 10, 0.1);
    for (int other = 1; other < 20; ++other)
        EXPECT_EQ(trace.Find(Activated(("Levels/Level" + std::to_string(other)).c_str())), -1) << "only the hall is on stage";
}

// From launch through the shipped loading scene and menu into a level, and on to the next one.
TEST_F(LevelRoadTest, TheMenusPlayButtonLeadsToTheSavedLevelAndContinueToTheNext) {
    // The script saves level 2 itself before pressing play. After Continue the scene waited for
    // has the same name as the one being left, so a short pause stands between the press and that
    // wait.
    const LevelTrace trace = run.Launch(json::array({
        {{"do", "pref"}, {"key", "CurrentLevel"}, {"value", 2}}, {{"do", "wait_scene"}, {"scene", "MainMenu"}, {"timeout", 30}},
        Pause(1), Press("Canvas/MainMenu/PlayBtn"), Pause(0.5), {{"do", "wait_scene"}, {"scene", "GamePlay"}, {"timeout", 30}},
        Pause(1), Enter("EndPoint"), WaitActive("Canvas/HUD/ContinueBtn", 10), Press("Canvas/HUD/ContinueBtn"), Pause(0.5),
        {{"do", "wait_scene"}, {"scene", "GamePlay"}, {"timeout", 30}}, Pause(1)}));
    EXPECT_EQ(trace.exitCode, 0) << trace.Dump();
    // Loading is passed three times: at launch, between menu and level, and between the two
    // levels.
    ExpectInOrder(trace, {Scene("Loading"), Scene("MainMenu"), Scene("Loading"), Scene("GamePlay"), Event("Gameplay:Level_2:Started"),
                          Event("Gameplay:Level_2:Completed"), Event("Gameplay:Level_3:Requested"), Scene("Loading"),
                          Scene("GamePlay"), Event("Gameplay:Level_3:Started")});
}

// The shipped HUD's countdown runs while the level is played and holds while it is paused.
TEST_F(LevelRoadTest, TheTimerCountsTheLevelDownAndHoldsWhilePaused) {
    const auto shows = [](const char* text) {
        return json{{"do", "expect"}, {"object", "Canvas/HUD/Timer/TimerText"}, {"component", "Text"}, {"field", "text"}, {"value", text}};
    };
    const LevelTrace trace = run.Play(2, json::array({Pause(3.5), shows("00:47"), Press("Canvas/HUD/PauseBtn"), Pause(3),
                                                      {{"do", "expect"}, {"field", "timeScale"}, {"value", 0}}, shows("00:47"),
                                                      Press("Canvas/HUD/PausePanel/Resume"), Pause(2), shows("00:45")}));
    EXPECT_EQ(trace.exitCode, 0) << trace.Dump();
    EXPECT_EQ(trace.Find({{"kind", "expect"}, {"ok", false}}), -1) << trace.Dump();
}

// Level 1 on foot: through the ward's doorways and the linen store's door to the key, then to the end point.
TEST_F(LevelRoadTest, ALevelPlayedOnFootEndsAtItsContinueButton) {
    const json arrived = {{"do", "wait_arrived"}, {"timeout", 40}};
    const LevelTrace trace = run.Play(1, json::array({Act("move_to", "Levels/Level1/Key"), arrived, WaitActive("Canvas/HUD/PickBtn", 1),
                                                      Press("Canvas/HUD/PickBtn"), Act("move_to", "EndPoint"), arrived,
                                                      WaitActive("Canvas/HUD/ContinueBtn", 10)}));
    EXPECT_EQ(trace.exitCode, 0) << trace.Dump();
    ExpectInOrder(trace, {Activated("Canvas/HUD/PickBtn"), Activated("EndPoint"), Event("Gameplay:Level_1:Completed"),
                          Activated("Canvas/HUD/ContinueBtn")});
    EXPECT_EQ(trace.Find({{"kind", "pref"}, {"key", "attack"}, {"value", 1}}), -1) << "the nun in the ward never saw the player";
    EXPECT_GE(trace.Find({{"kind", "sound"}, {"clip", "door-creak"}}), 0) << "in and out through the linen store's closed door";
}

TEST_F(LevelRoadTest, OneTaskLevelPlacesTheEndPointWhenTheFoundThingIsPicked) {
    const LevelTrace trace = run.Play(1, json::array({Enter("Levels/Level1/Key"), WaitActive("Canvas/HUD/PickBtn", 2),
                                                      Press("Canvas/HUD/PickBtn"), Pause(0.5)}));
    ExpectInOrder(trace, {Activated("Levels/Level1/Key"), Activated("Canvas/HUD/PickBtn"), Picked(), Deactivated("Levels/Level1/Key"),
                          Deactivated("Canvas/HUD/ObjectivePanel"), Deactivated("Canvas/HUD/PickBtn"), Activated("EndPoint")});
    // The ordered search would still pass if the end point had also appeared too early. Comparing
    // the first occurrences rules that out.
    EXPECT_GT(trace.Find(Activated("EndPoint")), trace.Find(Picked())) << "the end point waits for the pick";
}

TEST_F(LevelRoadTest, TwoTaskLevelRevealsItsSecondThingThenPlacesTheEndPoint) {
    const LevelTrace trace = run.Play(4, json::array({Enter("Levels/Level4/FuseBox"), WaitActive("Canvas/HUD/NextTaskBtn", 2),
                                                      Press("Canvas/HUD/NextTaskBtn"), WaitActive("Levels/Level4/Fuse", 2),
                                                      Enter("Levels/Level4/Fuse"), WaitActive("Canvas/HUD/PickBtn", 2),
                                                      Press("Canvas/HUD/PickBtn"), Pause(0.5)}));
    EXPECT_EQ(trace.exitCode, 0) << trace.Dump();
    // The fuse is hidden during set-up and shown by the first pick. The first pick goes through
    // NextTaskBtn and the second through PickBtn.
    ExpectInOrder(trace, {Deactivated("Levels/Level4/Fuse"), Activated("LevelsManager/Fuse"), Activated("Canvas/HUD/NextTaskBtn"),
                          Picked(), Deactivated("Levels/Level4/FuseBox"), Activated("Levels/Level4/Fuse"),
                          Activated("Canvas/HUD/PickBtn"), Picked(), Deactivated("Levels/Level4/Fuse"), Activated("EndPoint")});
    // PickBtn first appears for the second task, so an end point placed by the first pick would
    // come before it and fail here.
    EXPECT_GT(trace.Find(Activated("EndPoint")), trace.Find(Activated("Canvas/HUD/PickBtn"))) << "placed by the second pick only";
}

// The rescue: the chained friend offers the next task, then the pliers are fetched on foot from the
// tool store and the end point appears.
TEST_F(LevelRoadTest, ARescueLevelFreesTheFriendThenFetchesTheTool) {
    const json arrived = {{"do", "wait_arrived"}, {"timeout", 40}};
    const LevelTrace trace = run.Play(10, json::array({Act("move_to", "Levels/Level10/Friend"), arrived,
                                                       WaitActive("Canvas/HUD/NextTaskBtn", 2), Press("Canvas/HUD/NextTaskBtn"),
                                                       WaitActive("Levels/Level10/Pliers", 2), Act("move_to", "Levels/Level10/Pliers"),
                                                       arrived, WaitActive("Canvas/HUD/PickBtn", 2), Press("Canvas/HUD/PickBtn"),
                                                       WaitActive("EndPoint", 2)}));
    EXPECT_EQ(trace.exitCode, 0) << trace.Dump();
    ExpectInOrder(trace, {Activated("LevelsManager/TrappedFriend"), Activated("Canvas/HUD/NextTaskBtn"), Picked(),
                          Deactivated("LevelsManager/TrappedFriend"), Activated("Levels/Level10/Pliers"),
                          Activated("Canvas/HUD/PickBtn"), Picked(), Activated("EndPoint")});
    EXPECT_EQ(trace.Find({{"kind", "pref"}, {"key", "attack"}, {"value", 1}}), -1) << "the nun in the crypt chapel never saw the player";
}

TEST_F(LevelRoadTest, TheEndPointLeadsThroughTheEndCinematicToContinueAndTheNextLevel) {
    const LevelTrace trace = run.Play(2, json::array({Enter("EndPoint"), WaitActive("Canvas/HUD/ContinueBtn", 10),
                                                      Press("Canvas/HUD/ContinueBtn"), {{"do", "wait_scene"}, {"scene", "Loading"}}}));
    EXPECT_EQ(trace.exitCode, 0) << trace.Dump();
    ExpectInOrder(trace, {Activated("EndPoint"), Activated("Canvas/HUD/EndFadeInPanel"), Event("Gameplay:Level_2:Completed"),
                          {{"kind", "pref"}, {"key", "CurrentLevel"}, {"value", 3}}, Deactivated("Canvas/HUD/EndFadeInPanel"),
                          Activated("Levels/Level2/EndCin"), Activated("Canvas/HUD/ContinuePanel"), Activated("Canvas/HUD/ContinueBtn"),
                          Event("Gameplay:Level_3:Requested"), Scene("Loading")});
    const double reached = trace.TimeAt(trace.Find(Event("Gameplay:Level_2:Completed")));
    EXPECT_NEAR(trace.TimeAt(trace.Find(Activated("Canvas/HUD/ContinueBtn"))) - reached, 4, 0.1);
}

TEST_F(LevelRoadTest, FireFailsTheLevelAndTheFailedPanelOpensTenSecondsLater) {
    // The wait of 15 exceeds the ten-second delay, so the panel's real time ends up in the trace
    // and is measured below.
    const LevelTrace trace = run.Play(3, json::array({Enter("Levels/Level3/Fire"), WaitActive("Canvas/HUD/LevelFailedPanel", 15)}));
    EXPECT_EQ(trace.exitCode, 0) << trace.Dump();
    ExpectInOrder(trace, {{{"kind", "log"}, {"text", "PlayerDied"}}, Deactivated("Canvas/HUD/Controls"),
                          Deactivated("Player"), Activated("Canvas/HUD/LevelFailedPanel")});
    // The log line marks the moment of death, from which the delay is counted; the time taken to
    // reach the fire does not matter.
    const double burnt = trace.TimeAt(trace.Find({{"kind", "log"}, {"text", "PlayerDied"}}));
    EXPECT_NEAR(trace.TimeAt(trace.Find(Activated("Canvas/HUD/LevelFailedPanel"))) - burnt, 10, 0.1);
}

TEST_F(LevelRoadTest, PauseStopsTheLevelAndResumeGivesTheControlsBack) {
    const LevelTrace trace = run.Play(1, json::array({Press("Canvas/HUD/PauseBtn"), Pause(1), Press("Canvas/HUD/PausePanel/Resume"),
                                                      Pause(1)}));
    ExpectInOrder(trace, {Deactivated("Canvas/HUD/Controls"), Activated("Canvas/HUD/PausePanel"),
                          {{"kind", "button"}, {"object", "Canvas/HUD/PausePanel/Resume"}, {"taken", true}},
                          Activated("Canvas/HUD/Controls"), Deactivated("Canvas/HUD/PausePanel")});
    // Game time stood still while the panel was up.
    const int paused = trace.Find(Activated("Canvas/HUD/PausePanel"));
    const int resumed = trace.Find({{"kind", "button"}, {"object", "Canvas/HUD/PausePanel/Resume"}});
    // Frames go on counting while game time stands, so more than 30 frames lie between two lines
    // with the same time. The script's wait must therefore not run on game time. at() throws if
    // either line was not found.
    EXPECT_GT(trace.lines.at(resumed).at("frame").get<int>(), trace.lines.at(paused).at("frame").get<int>() + 30);
    EXPECT_EQ(trace.TimeAt(paused), trace.TimeAt(resumed));
}

TEST_F(LevelRoadTest, RestartReplaysTheSavedLevelAndHomeLeavesForTheMenu) {
    const LevelTrace restart = run.Play(1, json::array({Press("Canvas/HUD/PauseBtn"), Pause(0.5),
                                                        Press("Canvas/HUD/PausePanel/Restart"), {{"do", "wait_scene"}, {"scene", "Loading"}}}));
    ExpectInOrder(restart, {Scene("GamePlay"), {{"kind", "button"}, {"object", "Canvas/HUD/PausePanel/Restart"}}, Scene("Loading")});
    // Starting from the GamePlay line leaves out a write made earlier to choose the level; only a
    // change made during play would fail.
    EXPECT_EQ(restart.Find({{"kind", "pref"}, {"key", "CurrentLevel"}}, restart.Find(Scene("GamePlay"))), -1) << "the saved level stays";

    const LevelTrace home = run.Play(1, json::array({Press("Canvas/HUD/PauseBtn"), Pause(0.5), Press("Canvas/HUD/PausePanel/Home"),
                                                     {{"do", "wait_scene"}, {"scene", "MainMenu"}}}));
    ExpectInOrder(home, {Scene("GamePlay"), Event("Gameplay:Level_1:HomeBtnClicked"), Scene("MainMenu")});
}

// With a rectangle loaded the hint control asks for a rewarded ad (an interstitial otherwise), and the
// earned reward shows the level's hint. The stand-in's own units are filled for a run without the
// shipped ad configuration; with it, the sample units serve.
TEST_F(LevelRoadTest, TheHintIsGrantedByARewardedAdWhenARectangleHasLoaded) {
    // The rectangle is requested by a direct call and given 2 seconds to load before the hint is
    // pressed. The reward is sent before the ad is closed, and the hint panel is awaited after
    // both.
    const LevelTrace trace = run.Play(2, json::array({
        {{"do", "ad_fill"}, {"unit", "rect-1"}}, {{"do", "ad_fill"}, {"unit", "rewarded-1"}},
        {{"do", "call"}, {"object", "AdsCalling"}, {"component", "AdsCalling"}, {"method", "ShowBannerRect"}}, Pause(2),
        WaitActive("Canvas/HUD/HintBtn", 2), Press("Canvas/HUD/HintBtn"), {{"do", "wait_ad"}, {"timeout", 5}},
        Act("ad_reward"), Act("ad_close"), WaitActive("Canvas/HUD/HintPanel", 5)}));
    EXPECT_EQ(trace.exitCode, 0) << trace.Dump();
    const int pressed = trace.Find(Picked());
    // The call is third in the list above, yet its index is 5, because Play puts actions of its
    // own in front. Changing that lead-in changes this number.
    ExpectInOrder(trace, {{{"kind", "action"}, {"do", "call"}, {"index", 5}}, Picked(), Activated("Levels/Level2/HintMark"),
                          Activated("Canvas/HUD/HintPanel")});
    const json show = {{"kind", "ad"}, {"do", "show"}};
    // The rectangle itself is shown as a banner, so banner lines after the press are passed over.
    // The test for shown >= 0 comes first, so -1 is not used as an index.
    int shown = trace.Find(show, pressed);
    while (shown >= 0 && trace.lines[shown]["format"] == "banner") shown = trace.Find(show, shown + 1);
    ASSERT_GE(shown, 0) << trace.Dump();
    EXPECT_EQ(trace.lines[shown]["format"], "rewarded") << "the first full-screen ad after the hint control";
    // The ad must come before the hint, which shows that the panel was earned and not opened by
    // the press.
    EXPECT_LT(shown, trace.Find(Activated("Canvas/HUD/HintPanel")));
}

TEST_F(LevelRoadTest, ANunThatSeesThePlayerFailsTheLevel) {
    const LevelTrace trace = run.Play(1, json::array({Act("move_to", "Levels/Level1/NunSees"), {{"do", "wait_arrived"}, {"timeout", 30}},
                                                      WaitActive("Canvas/HUD/LevelFailedPanel", 15)}));
    EXPECT_EQ(trace.exitCode, 0) << trace.Dump();
    ExpectInOrder(trace, {Activated("Levels/Level1/Nun"), {{"kind", "pref"}, {"key", "attack"}, {"value", 1}},
                          Activated("Player/PlayerCam/Shake"), Deactivated("Canvas/HUD/Controls"),
                          Activated("Canvas/HUD/LevelFailedPanel")});
}

// The second mode gets only the record's enemies (the director places nothing), in the gardens the
// scene gives it; their gate completes the run without recording progress.
TEST_F(LevelRoadTest, TheSecondModeIsPlayedInTheGardensAndEndsAtTheirGate) {
    const LevelTrace trace = run.Play(7, json::array({Pause(1), Enter("Levels/Grounds/Gate"),
                                                      WaitActive("Canvas/HUD/LevelCompletePanel", 10)}), 1);
    EXPECT_EQ(trace.exitCode, 0) << trace.Dump();
    ExpectInOrder(trace, {Activated("Levels/Grounds"), Scene("GamePlay"), Event("Gameplay:Level_7:Started"),
                          Activated("Levels/Grounds/GardenNun"), Activated("Levels/Grounds/GardenNurse"),
                          Activated("Canvas/HUD/LevelCompletePanel")});
    EXPECT_GE(trace.Find(Activated("Canvas/HUD/DialoguePanel")), 0) << "the briefing says what the run is for";
    for (const char* placed : {"Levels/Level7", "EndPoint", "Canvas/HUD/ObjectivePanel"})
        EXPECT_EQ(trace.Find(Activated(placed)), -1) << placed;
    EXPECT_EQ(trace.Find({{"kind", "pref"}, {"key", "LevelsCompletedMode1"}}), -1) << "the second mode records no progress";
    EXPECT_EQ(trace.Find({{"kind", "pref"}, {"key", "CurrentLevel"}}, trace.Find(Scene("GamePlay"))), -1);
}

// The level is heard through the sound manager: its music bed and room tone at start, footsteps as
// the player walks and the pick; with the in-game effects switch off the steps fall silent.
TEST_F(LevelRoadTest, TheLevelIsHeardThroughTheSoundSwitches) {
    const json arrived = {{"do", "wait_arrived"}, {"timeout", 40}};
    const json effects = {{"do", "call"}, {"object", "Director"}, {"component", "GamePlayHandler"}, {"method", "EffectsEnable"}};
    const LevelTrace trace = run.Play(1, json::array({Pause(0.5), Act("move_to", "Levels/Level1/Key"), arrived,
                                                      WaitActive("Canvas/HUD/PickBtn", 2), Press("Canvas/HUD/PickBtn"), Pause(0.5),
                                                      effects, Act("move_to", "Levels/Level1/Start"), arrived}));
    EXPECT_EQ(trace.exitCode, 0) << trace.Dump();
    const auto sound = [](const char* clip) { return json{{"kind", "sound"}, {"clip", clip}}; };
    ExpectInOrder(trace, {sound("music-ward"), sound("ambience-hum"), sound("step-wood"), sound("pick")});
    const int off = trace.Find({{"kind", "action"}, {"do", "call"}, {"index", 9}});
    ASSERT_GE(off, 0);
    EXPECT_EQ(trace.Find(sound("step-wood"), off), -1) << "no footsteps with the effects switched off";
}

// The walk, the physics and the enemy's sight replay exactly, from the same saved data.
TEST_F(LevelRoadTest, TheSameRoadTwiceGivesTheSameTrace) {
    const json road = json::array({Act("move_to", "Levels/Level1/NunSees"), {{"do", "wait_arrived"}, {"timeout", 30}}, Pause(2)});
    const LevelTrace first = run.Play(1, road);
    LevelRun fresh;
    const LevelTrace second = fresh.Play(1, road);
    ASSERT_GT(first.lines.size(), 20u);
    EXPECT_EQ(first.Dump(), second.Dump());
}

// Every record of the campaign sets its level up without an error, in both modes (the second mode
// plays its last record past its end).
TEST_F(LevelRoadTest, EveryLevelOfBothModesStartsCleanly) {
    for (int mode : {0, 1}) {
        for (int level = 0; level < 20; ++level) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " level " + std::to_string(level));
            // Waiting 11 goes past the ten-second opening cinematic of level 0, so errors raised
            // when the level proper is switched on are in the trace too.
            const LevelTrace trace = run.Play(level, json::array({Pause(11)}), mode);
            // The helper also fails on an error line, which is the main point here; the started
            // event shows that the right level was opened.
            ExpectInOrder(trace, {Event("Gameplay:Level_" + std::to_string(level) + ":Started")});
            // The second mode does not switch on the level's own object, so this is asked of mode
            // 0 alone.
            if (mode == 0) {
                // The temporary string lives until the end of the full expression, and by then
                // Activated has copied the text into its json.
                EXPECT_GE(trace.Find(Activated(("Levels/Level" + std::to_string(level)).c_str())), 0);
            }
        }
    }
}
