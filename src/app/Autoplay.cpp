/*
 * Turns the gameplay scene's content into a JSON list of actions that plays a range of levels, and
 * reads a run's trace back into a report of which levels were finished. The script side reads the
 * scene once, starts from the menu, appends the actions of each level in order and ends with a
 * quit. Content problems go into the caller's list while a script is still returned, so the caller
 * has to look at that list. The trace side depends on line order, since a completion can only
 * close the level opened last.
 */
#include "app/Autoplay.h"

#include <fstream>

#include "gameplay/LevelRules.h"

using nlohmann::json;

namespace {
const char* const kHud = "Canvas/HUD/";

json Act(const char* what) { return {{"do", what}}; }
json On(const char* what, const std::string& target) { return {{"do", what}, {"target", target}}; }
json WaitActive(const std::string& target, double timeout) {
    return {{"do", "wait_active"}, {"target", target}, {"timeout", timeout}};
}
json WaitScene(const char* scene, double timeout) { return {{"do", "wait_scene"}, {"scene", scene}, {"timeout", timeout}}; }
json Pause(double seconds) { return {{"do", "wait"}, {"wait", seconds}}; }
std::string Hud(const char* name) { return std::string(kHud) + name; }

// Parsing runs with exceptions off, so a missing file and malformed JSON both give a non-object
// and the same problem entry. The lookups below then find nothing in it.
json ReadScene(const std::string& contentRoot, std::vector<std::string>& problems) {
    std::ifstream in(contentRoot + "/scenes/GamePlay.json");
    json scene = in ? json::parse(in, nullptr, false) : json();
    if (!scene.is_object()) problems.push_back("cannot read scenes/GamePlay.json in '" + contentRoot + "'");
    return scene;
}

// The result points into `object`, so it is valid only while that JSON lives unchanged. The first
// child with the name wins.
const json* Child(const json& object, const std::string& name) {
    if (!object.contains("children")) return nullptr;
    for (const json& child : object["children"])
        if (child.value("name", "") == name) return &child;
    return nullptr;
}

const json* Root(const json& scene, const std::string& name) {
    if (!scene.contains("objects")) return nullptr;
    for (const json& object : scene["objects"])
        if (object.value("name", "") == name) return &object;
    return nullptr;
}

// The level records of the first game mode, indexed by level number. A missing director or handler
// gives an empty array, but a handler that is present must have at least one entry in its
// GameModes.
json FirstModeRecords(const json& scene) {
    const json* director = Root(scene, "Director");
    if (director == nullptr || !director->contains("components")) return json::array();
    for (const json& component : (*director)["components"])
        if (component.value("type", "") == "GamePlayHandler")
            return component["fields"]["GameModes"].at(0).value("GameLevels", json::array());
    return json::array();
}

// Walks the route hint `Routes/L<n>/<stage>` (when the level has one), then to `target`.
void Walk(json& actions, const json& scene, int level, const char* stage, const std::string& target) {
    std::vector<std::string> steps;
    // For level 2 and stage "ToFirst" with hint children A and B, the steps are
    // Routes/L2/ToFirst/A, Routes/L2/ToFirst/B and then the target. If any link of the lookup is
    // missing, the target is the only step.
    if (const json* routes = Root(scene, "Routes"))
        if (const json* perLevel = Child(*routes, "L" + std::to_string(level)))
            if (const json* hint = Child(*perLevel, stage))
                for (const json& point : hint->value("children", json::array()))
                    steps.push_back("Routes/L" + std::to_string(level) + "/" + stage + "/" + point.value("name", ""));
    steps.push_back(target);
    for (const std::string& step : steps) {
        actions.push_back(On("move_to", step));
        actions.push_back({{"do", "wait_arrived"}, {"timeout", 60}});
    }
}

// Touch or reach the level's things and press what the HUD offers, as its number's shape asks.
void PlayTasks(json& actions, const json& scene, const json& record, int level) {
    const json pickables = record.value("Pickables", json::array());
    // The second pickable is waited for only after the next-task button is pressed. A second-task
    // level with fewer than two pickables falls through to the single-pick test.
    if (LevelRules::HasSecondTask(level) && pickables.size() >= 2) {
        Walk(actions, scene, level, "ToFirst", pickables[0].get<std::string>());
        actions.push_back(WaitActive(Hud("NextTaskBtn"), 2));
        actions.push_back(On("press", Hud("NextTaskBtn")));
        actions.push_back(WaitActive(pickables[1].get<std::string>(), 2));
        Walk(actions, scene, level, "ToSecond", pickables[1].get<std::string>());
    } else if (LevelRules::EndPointByPick(level) && !pickables.empty()) {
        Walk(actions, scene, level, "ToFirst", pickables[0].get<std::string>());
    } else {
        return;
    }
    // Both picking branches end here; a level with nothing to pick has returned already and goes
    // straight to its exit.
    actions.push_back(WaitActive(Hud("PickBtn"), 2));
    actions.push_back(On("press", Hud("PickBtn")));
}

// The story's end: its completion panel, home, and on from the menu's play button.
void LeaveThroughHome(json& actions, bool playOn) {
    actions.push_back(WaitActive(Hud("LevelCompletePanel/Home"), 20));
    actions.push_back(Pause(1));
    actions.push_back(On("press", Hud("LevelCompletePanel/Home")));
    // When this is the last level asked for, the script stops after the home press and the quit
    // action follows.
    if (!playOn) return;
    actions.push_back(Pause(0.5));
    actions.push_back(WaitScene("MainMenu", 30));
    actions.push_back(Pause(1));
    actions.push_back(On("press", "Canvas/MainMenu/PlayBtn"));
    actions.push_back(Pause(0.5));
    actions.push_back(WaitScene("GamePlay", 30));
}

void PlayLevel(json& actions, const json& scene, const json& record, int level, int last) {
    // Give the director a moment to set the level up; level 0 hands over after its start cinematic.
    actions.push_back(Pause(1));
    actions.push_back(WaitActive("Player", 15));
    PlayTasks(actions, scene, record, level);
    // The game places the end point below 14; the later levels carry their own way out.
    const bool ownExit = level > LevelRules::kFinalStoryLevel;
    const std::string exit = ownExit ? "Levels/Level" + std::to_string(level) + "/Exit" : "EndPoint";
    actions.push_back(WaitActive(exit, 2));
    Walk(actions, scene, level, "ToEnd", exit);
    // This level is left through its completion panel, so it must branch off before the wait for
    // the continue button.
    if (level == LevelRules::kFinalStoryLevel) return LeaveThroughHome(actions, level != last);
    actions.push_back(WaitActive(Hud("ContinueBtn"), 20));
    actions.push_back(On("press", Hud("ContinueBtn")));
    // Continue from the last level raises the completion instead of loading another level.
    if (level >= LevelRules::kLastContinueLevel) {
        actions.push_back(WaitActive(Hud("LevelCompletePanel"), 20));
        return;
    }
    if (level == last) return;
    // The scene being left is also named GamePlay, so the pause gives the load time to begin
    // before the wait, which the old scene could otherwise satisfy.
    actions.push_back(Pause(0.5));
    actions.push_back(WaitScene("GamePlay", 30));
}
}  // namespace

// Problems are dropped here, so an unreadable scene simply counts as 0 levels.
int CampaignLevelCount(const std::string& contentRoot) {
    std::vector<std::string> problems;
    return static_cast<int>(FirstModeRecords(ReadScene(contentRoot, problems)).size());
}

// For first 2 and last 4 the script sets CurrentLevel to 2, presses play in the menu, plays levels
// 2, 3 and 4, and quits. With first 0 no preference is written. `first` must not be negative,
// because levels index the records directly.
json AutoplayScript(const std::string& contentRoot, int first, int last, std::vector<std::string>& problems) {
    const json scene = ReadScene(contentRoot, problems);
    const json records = FirstModeRecords(scene);
    json actions = json::array();
    if (first > 0) actions.push_back({{"do", "pref"}, {"key", "CurrentLevel"}, {"value", first}});
    actions.push_back(WaitScene("MainMenu", 60));
    actions.push_back(Pause(1));
    actions.push_back(On("press", "Canvas/MainMenu/PlayBtn"));
    actions.push_back(Pause(0.5));
    actions.push_back(WaitScene("GamePlay", 30));
    for (int level = first; level <= last; ++level) {
        // With 5 records the valid levels are 0 to 4; asking for 5 records a problem and ends the
        // loop, and the quit is still appended.
        if (level >= static_cast<int>(records.size())) {
            problems.push_back("the first mode has no level " + std::to_string(level));
            break;
        }
        PlayLevel(actions, scene, records[level], level, last);
    }
    actions.push_back(Act("quit"));
    return {{"actions", actions}};
}

namespace {
// Folds one trace line into the report: a level's ":Started" opens it, its ":Completed" (or, for the
// story's last level, which has no completion event of its own, its completion panel) closes it.
void ReadLine(const json& line, AutoplayReport& report) {
    const std::string prefix = "Gameplay:Level_";
    const std::string kind = line.value("kind", "");
    const double time = std::stod(line.value("time", "0"));
    // Points into the vector, so it must not be used after the push_back below, which may move the
    // entries.
    AutoplayLevel* current = report.levels.empty() ? nullptr : &report.levels.back();
    if (kind == "activate" && line.value("object", "") == Hud("LevelCompletePanel")) {
        // The panel counts only for the final story level; the others are closed by their own
        // event. The completed test keeps the time of the first activation.
        if (current != nullptr && current->level == LevelRules::kFinalStoryLevel && !current->completed)
            current->completed = true, current->completedAt = time;
        return;
    }
    const std::string event = kind == "analytics" ? line.value("event", "") : "";
    // In "Gameplay:Level_12:Completed" the prefix is 15 characters and the next colon is at 17,
    // which gives level 12 and ":Completed". An event without the prefix or that second colon is
    // ignored.
    const std::size_t colon = event.rfind(prefix, 0) == 0 ? event.find(':', prefix.size()) : std::string::npos;
    if (colon == std::string::npos) return;
    const int level = std::stoi(event.substr(prefix.size(), colon - prefix.size()));
    const std::string what = event.substr(colon);
    if (what == ":Started") report.levels.push_back({level, false, time, -1});
    else if (what == ":Completed" && current != nullptr && current->level == level && !current->completed)
        current->completed = true, current->completedAt = time;
}
}  // namespace

// Lines that are not JSON objects are skipped, so other output may be mixed into the trace.
AutoplayReport ReadAutoplayTrace(const std::vector<std::string>& lines, int last) {
    AutoplayReport report;
    for (const std::string& text : lines) {
        const json line = json::parse(text, nullptr, false);
        if (line.is_object()) ReadLine(line, report);
    }
    for (const AutoplayLevel& level : report.levels) {
        if (level.completed) ++report.completed;
        else if (report.failedLevel < 0) report.failedLevel = level.level;
    }
    // Everything started was finished, but the run stopped short of the last level.
    const bool reachedLast = !report.levels.empty() && report.levels.back().level == last;
    // With last 5 and levels 0 to 3 all completed, the final entry is 3, so level 4 is reported as
    // failed. A trace with no started level leaves the field as it was.
    if (report.failedLevel < 0 && !report.levels.empty() && !reachedLast) report.failedLevel = report.levels.back().level + 1;
    return report;
}
