// The whole campaign played by autoplay, and every guarded level lost by walking into its enemy's sight.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "LevelRun.h"
#include "app/Autoplay.h"
#include "app/Commands.h"
#include "app/HeadlessRun.h"
#include "engine/content/ContentPaths.h"

using nlohmann::json;

namespace {
// The suffix brings its own colon: Event(4, ":Started") describes "Gameplay:Level_4:Started".
json Event(int level, const char* what) {
    return {{"kind", "analytics"}, {"event", "Gameplay:Level_" + std::to_string(level) + what}};
}
}  // namespace

TEST(CampaignTest, AutoplayFinishesEveryLevelOfTheFirstModeInOrder) {
    TempDir data;
    std::vector<std::string> problems;
    HeadlessRunOptions options;
    options.contentRoot = ContentPaths::Root();
    options.dataDir = data.path();
    const int count = CampaignLevelCount(options.contentRoot);
    ASSERT_EQ(count, 20);
    options.script = AutoplayScript(options.contentRoot, 0, count - 1, problems);
    ASSERT_TRUE(problems.empty()) << problems.front();
    const HeadlessRunResult result = RunHeadless(options);
    ASSERT_EQ(result.exitCode, 0);

    LevelTrace trace;
    for (const std::string& line : result.trace) trace.lines.push_back(json::parse(line));
    EXPECT_EQ(trace.Find({{"kind", "log"}, {"level", "error"}}), -1) << trace.Dump();
    EXPECT_EQ(trace.Find({{"kind", "pref"}, {"key", "attack"}, {"value", 1}}), -1) << "no enemy ever saw the player";
    int at = 0;
    for (int level = 0; level < count; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        at = trace.Find(Event(level, ":Started"), at);
        ASSERT_GE(at, 0);
        // The story's last level ends on its completion panel instead of a completion event.
        const json completed = level == 13 ? json{{"kind", "activate"}, {"object", "Canvas/HUD/LevelCompletePanel"}}
                                           : Event(level, ":Completed");
        at = trace.Find(completed, at);
        ASSERT_GE(at, 0);
    }
    // The last level's end cinematic: the car reaches the gate and hands over.
    EXPECT_GE(trace.Find({{"kind", "activate"}, {"object", "Levels/Level19/EndCin/Witch"}}), 0);
    int saved = -1;
    for (const json& line : trace.lines)
        if (line.value("kind", "") == "pref" && line.value("key", "") == "CurrentLevel") saved = line["value"].get<int>();
    EXPECT_EQ(saved, 20);

    const AutoplayReport report = ReadAutoplayTrace(result.trace, count - 1);
    EXPECT_EQ(report.completed, count);
    EXPECT_EQ(report.failedLevel, -1);
}

// A level left unfinished is the one autoplay names.
TEST(CampaignTest, AutoplayNamesTheLevelThatWasNotFinished) {
    const std::vector<std::string> trace = {
        R"({"kind":"analytics","event":"Gameplay:Level_4:Started","time":"1"})",
        R"({"kind":"analytics","event":"Gameplay:Level_4:Completed","time":"9"})",
        R"({"kind":"analytics","event":"Gameplay:Level_5:Started","time":"12"})"};
    // Level 4 has both its start and its completion, level 5 only its start, so one level counts
    // as completed and 5 is named as failed out of a plan that ends at 6.
    const AutoplayReport report = ReadAutoplayTrace(trace, 6);
    EXPECT_EQ(report.completed, 1);
    EXPECT_EQ(report.failedLevel, 5);
    // With the third line cut off, level 5 does not occur in the trace, and the report must work
    // it out as the one after the last completed level.
    EXPECT_EQ(ReadAutoplayTrace({trace[0], trace[1]}, 6).failedLevel, 5) << "stopped before the next level began";
}

// Each level's route is the sum of its walks; a walk cut short, a sighting or a timed-out wait says
// why a level was lost, and a level whose way out is reached after the player was seen is lost.
TEST(CampaignTest, AutoplaySaysHowFarEachLevelWalkedAndWhyOneWasLost) {
    const std::vector<std::string> trace = {
        R"({"kind":"analytics","event":"Gameplay:Level_2:Started","time":"1"})",
        R"({"kind":"walk","target":"EndPoint","length":"12.5","time":"2"})",
        R"({"kind":"arrived","target":"EndPoint","short":"0","at":["1","2"],"time":"6"})",
        R"({"kind":"analytics","event":"Gameplay:Level_2:Completed","time":"6"})",
        R"({"kind":"analytics","event":"Gameplay:Level_3:Started","time":"12"})",
        R"({"kind":"walk","target":"Levels/Level3/Lighter","length":"20","time":"13"})",
        R"({"kind":"arrived","target":"Levels/Level3/Lighter","short":"4.5","at":["7","8"],"time":"15"})",
        R"({"kind":"pref","key":"attack","value":1,"time":"16"})",
        R"({"kind":"analytics","event":"Gameplay:Level_3:Completed","time":"20"})"};
    const AutoplayReport report = ReadAutoplayTrace(trace, 3);
    ASSERT_EQ(report.levels.size(), 2u);
    EXPECT_DOUBLE_EQ(report.levels[0].routeLength, 12.5);
    EXPECT_TRUE(report.levels[0].completed);
    EXPECT_FALSE(report.levels[1].completed) << "seen on the way";
    EXPECT_EQ(report.failedLevel, 3);
    ASSERT_EQ(report.levels[1].why.size(), 2u);
    EXPECT_EQ(report.levels[1].why[0], "stopped 4.5 m short of Levels/Level3/Lighter at (7, 8)");
    EXPECT_EQ(report.levels[1].why[1], "an enemy saw the player");
}

// Each guarded level, walked straight into the sight of one of its enemies: caught, and the failed
// panel follows within the failure's delay.
TEST(CampaignTest, WalkingIntoAnEnemysSightFailsEveryGuardedLevel) {
    const char* nun = "Nun";
    const char* nurse = "Nurse";
    const struct {
        int level;
        const char* enemy;
    } cases[] = {{1, nun},    {2, nun},   {3, nurse},  {4, nurse},  {5, nun},   {6, nurse},  {7, nun},
                 {8, nun},    {9, nurse}, {10, nun},   {11, nurse}, {12, nurse}, {13, nun},  {14, nun},
                 {14, nurse}, {15, nun},  {15, nurse}, {16, nun},   {16, nurse}, {17, nurse}, {17, nun},
                 {18, nun},   {18, nurse}, {19, nun},  {19, nurse}};
    LevelRun run;
    for (const auto& c : cases) {
        const std::string view = "Levels/Level" + std::to_string(c.level) + "/" + c.enemy + "Sees";
        SCOPED_TRACE(view);
        const LevelTrace trace = run.Play(c.level, json::array({
            {{"do", "move_to"}, {"target", view}}, {{"do", "wait_arrived"}, {"timeout", 40}},
            {{"do", "wait_active"}, {"target", "Canvas/HUD/LevelFailedPanel"}, {"timeout", 15}}}));
        EXPECT_EQ(trace.exitCode, 0) << trace.Dump();
        const int caught = trace.Find({{"kind", "pref"}, {"key", "attack"}, {"value", 1}});
        const int failed = trace.Find({{"kind", "activate"}, {"object", "Canvas/HUD/LevelFailedPanel"}});
        ASSERT_GE(caught, 0);
        ASSERT_GT(failed, caught);
        EXPECT_LE(trace.TimeAt(failed) - trace.TimeAt(caught), 12);
    }
}

// The campaign's props, each touched in its level as shipped (through the real loading scene, so the
// clips are the shipped ones): what the player walks into answers in the trace.
TEST(CampaignTest, EachLevelsPropsAnswerThePlayer) {
    struct Case {
        int level;
        const char* target;
        json answer;
    };
    // An answer lists just the fields a trace line must have. A prop with two effects takes two
    // rows: the light switch must show the lit floor and hide the unlit one.
    const Case cases[] = {
        {5, "Levels/Level5/Boards", {{"kind", "sound"}, {"clip", "trap-clank"}}},
        {6, "Levels/Level6/Bucket", {{"kind", "sound"}, {"clip", "trap-snap"}}},
        {5, "Levels/Level5/Whisper", {{"kind", "activate"}, {"object", "Canvas/HUD/DialoguePanel"}}},
        {8, "Levels/Level8/LightSwitch", {{"kind", "activate"}, {"object", "Levels/Level8/FloorLightsOn"}}},
        {8, "Levels/Level8/LightSwitch", {{"kind", "deactivate"}, {"object", "Levels/Level8/FloorLightsOff"}}},
        {9, "Levels/Level9/Dog", {{"kind", "activate"}, {"object", "Levels/Level9/Dog/DogCam"}}},
        {9, "Levels/Level9/Dog", {{"kind", "activate"}, {"object", "Canvas/HUD/LevelFailedPanel"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " " + c.answer.dump());
        // A new run per case, so saved data left by one prop's level does not reach the next.
        LevelRun run;
        // The level is chosen by writing the preference before the menu's play button is pressed.
        // The closing wait of 11 leaves room for answers that come late, such as the failed panel.
        const LevelTrace trace = run.Launch(json::array({
            {{"do", "pref"}, {"key", "CurrentLevel"}, {"value", c.level}}, {{"do", "wait_scene"}, {"scene", "MainMenu"}, {"timeout", 30}},
            {{"do", "wait"}, {"wait", 1}}, {{"do", "press"}, {"target", "Canvas/MainMenu/PlayBtn"}}, {{"do", "wait"}, {"wait", 0.5}},
            {{"do", "wait_scene"}, {"scene", "GamePlay"}, {"timeout", 30}}, {{"do", "wait"}, {"wait", 1}},
            {{"do", "enter"}, {"target", c.target}}, {{"do", "wait"}, {"wait", 11}}}));
        EXPECT_EQ(trace.exitCode, 0) << trace.Dump();
        const int entered = trace.Find({{"kind", "action"}, {"do", "enter"}});
        ASSERT_GE(entered, 0);
        // Searching from the enter action keeps objects switched on while the level was set up
        // from counting as the answer.
        EXPECT_GE(trace.Find(c.answer, entered), 0) << trace.Dump();
    }
}

// A level whose way out lies in the nun's sight cannot be finished: autoplay says so and fails.
TEST(CampaignTest, AutoplayFailsOnALevelItCannotFinish) {
    TempDir content;
    namespace fs = std::filesystem;
    fs::copy(ContentPaths::Root(), content.path(), fs::copy_options::recursive);
    const fs::path file = fs::path(content.path()) / "prefabs" / "levels" / "level-05.json";
    json level = json::parse(std::ifstream(file));
    json seen;
    for (const json& child : level["children"])
        if (child["name"] == "NunSees") seen = child["position"];
    for (json& child : level["children"])
        if (child["name"] == "End") child["position"] = seen;
    std::ofstream(file) << level.dump();

    CommandLine line;
    line.command = "autoplay";
    line.contentDir = content.path();
    for (int level : {4, 5}) {
        line.level = level;
        EXPECT_EQ(RunAutoplay(line), level == 5 ? 1 : 0) << "level " << level;
    }
}
