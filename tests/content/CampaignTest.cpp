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
    // An empty data directory, so the run starts without a saved level from an earlier one.
    TempDir data;
    std::vector<std::string> problems;
    HeadlessRunOptions options;
    options.contentRoot = ContentPaths::Root();
    options.dataDir = data.path();
    const int count = CampaignLevelCount(options.contentRoot);
    // The checks below are written for this length: level 13 as a special case, the cinematic
    // End19 and a final saved level of 20.
    ASSERT_EQ(count, 20);
    // The last level is given inclusively, so 20 levels are asked for as 0 to 19.
    options.script = AutoplayScript(options.contentRoot, 0, count - 1, problems);
    // front() is evaluated only when the assertion fails, and then the list has an entry.
    ASSERT_TRUE(problems.empty()) << problems.front();
    const HeadlessRunResult result = RunHeadless(options);
    ASSERT_EQ(result.exitCode, 0);

    LevelTrace trace;
    for (const std::string& line : result.trace) trace.lines.push_back(json::parse(line));
    // Find returns the index of a matching trace line, or -1 if there is none, so -1 is the good
    // result here.
    EXPECT_EQ(trace.Find({{"kind", "log"}, {"level", "error"}}), -1) << trace.Dump();
    EXPECT_EQ(trace.Find({{"kind", "pref"}, {"key", "attack"}, {"value", 1}}), -1) << "no enemy ever saw the player";
    int at = 0;
    for (int level = 0; level < count; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // The search starts from the previous match, so a level that began before its predecessor
        // was finished is not found.
        at = trace.Find(Event(level, ":Started"), at);
        ASSERT_GE(at, 0);
        // The story's last level ends on its completion panel instead of a completion event.
        const json completed = level == 13 ? json{{"kind", "activate"}, {"object", "Canvas/HUD/LevelCompletePanel"}}
                                           : Event(level, ":Completed");
        at = trace.Find(completed, at);
        ASSERT_GE(at, 0);
    }
    // The last level's end cinematic: the car reaches the gate and hands over.
    EXPECT_GE(trace.Find({{"kind", "activate"}, {"object", "Cinematics/End19/Witch"}}), 0);
    // Later writes replace earlier ones in the loop, which leaves the last saved value; -1 means
    // the key was not written at all.
    int saved = -1;
    for (const json& line : trace.lines)
        if (line.value("kind", "") == "pref" && line.value("key", "") == "CurrentLevel") saved = line["value"].get<int>();
    // One past the last index: finishing level 19 saves 20.
    EXPECT_EQ(saved, 20);

    // Level 13 has to be counted as completed too, although it ends without a completion event.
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

// Each guarded level, walked straight into the sight of one of its enemies: caught, and the failed
// panel follows within the failure's delay.
TEST(CampaignTest, WalkingIntoAnEnemysSightFailsEveryGuardedLevel) {
    struct Case {
        int level;
        const char* view;
    };
    const char* wardNun = "Spots/L1NunView";
    const char* chapelNun = "Spots/PatrolNunView";
    const char* doorwayNurse = "Spots/StandingNurseView";
    const char* walkingNurse = "Spots/PatrolNurseView";
    const char* bed = "Spots/BedView";
    // Covers levels 1 to 19. A level's spot has to lie in the sight of an enemy that this level
    // brings in, so changing a level's enemy means changing its row.
    const Case cases[] = {{1, wardNun},       {2, chapelNun},     {3, doorwayNurse}, {4, walkingNurse},
                          {5, wardNun},       {6, walkingNurse},  {7, chapelNun},    {8, wardNun},
                          {9, doorwayNurse},  {10, wardNun},      {11, doorwayNurse}, {12, walkingNurse},
                          {13, wardNun},      {14, chapelNun},    {15, bed},         {16, wardNun},
                          {17, bed},          {18, chapelNun},    {19, doorwayNurse}};
    LevelRun run;
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        const LevelTrace trace = run.Play(c.level, json::array({
            {{"do", "move_to"}, {"target", c.view}}, {{"do", "wait_arrived"}, {"timeout", 40}},
            {{"do", "wait_active"}, {"target", "Canvas/HUD/LevelFailedPanel"}, {"timeout", 15}}}));
        EXPECT_EQ(trace.exitCode, 0) << trace.Dump();
        const int caught = trace.Find({{"kind", "pref"}, {"key", "attack"}, {"value", 1}});
        const int failed = trace.Find({{"kind", "activate"}, {"object", "Canvas/HUD/LevelFailedPanel"}});
        ASSERT_GE(caught, 0);
        // caught is at least 0 by now, so this also fails when the panel was not found and failed
        // is -1.
        ASSERT_GT(failed, caught);
        // The script waits up to 15 for the panel, longer than the 12 accepted here, so a panel
        // that comes a little late is still in the trace and fails on this line.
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
    // The scene file is edited below, so the work is done on a copy.
    fs::copy(ContentPaths::Root(), content.path(), fs::copy_options::recursive);
    const fs::path scene = fs::path(content.path()) / "scenes" / "GamePlay.json";
    json gameplay = json::parse(std::ifstream(scene));
    // Moves a single spot, L5End, and leaves the rest of the scene alone.
    for (json& object : gameplay["objects"])
        if (object["name"] == "Spots")
            for (json& spot : object["children"])
                if (spot["name"] == "L5End") spot["position"] = {11, 0, 5};
    // The temporary stream closes at the end of this statement, so the file is complete before
    // autoplay reads it.
    std::ofstream(scene) << gameplay.dump();

    CommandLine line;
    line.command = "autoplay";
    line.contentDir = content.path();
    // Level 4 is the control: it finishes with 0 on the same edited content, so the 1 for level 5
    // comes from the moved spot.
    for (int level : {4, 5}) {
        line.level = level;
        EXPECT_EQ(RunAutoplay(line), level == 5 ? 1 : 0) << "level " << level;
    }
}
