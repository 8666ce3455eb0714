/*
 * Runs scripted levels headless against a private copy of the content and hands back the trace
 * parsed line by line. The constructor makes the copy and empties its menu scene; Play then writes
 * the loading scene for the wanted mode, puts the actions that lead into GamePlay ahead of the
 * caller's, and passes them to Run, as Launch does with the untouched content. Runs of one
 * LevelRun share a data directory, so what one saves there the next one finds.
 */
#include "LevelRun.h"

#include <filesystem>
#include <fstream>

#include "app/HeadlessRun.h"
#include "engine/content/ContentPaths.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {
// Not valid JSON until Play puts a number in place of the bare MODE.
constexpr const char* kBootScene = R"({"objects": [
  {"name": "GameState", "components": [{"type": "GameManagerScript", "fields": {"CurrentMode": MODE}}]},
  {"name": "Sound", "components": [{"type": "SoundManager"}, {"type": "AudioClipsSource"}]},
  {"name": "Analytics", "components": [{"type": "AnalyticsAdsManager", "fields": {"GameAnalyticsIntegrated": true}}]},
  {"name": "Ads", "components": [{"type": "MyPkgManager", "fields": {"GiveReward_AfterAd": true}}, {"type": "GoogleAdController", "fields": {
      "bannerId1": "banner-1", "bannerId2": "banner-2", "bannerId3": "banner-3", "rectId1": "rect-1", "rectId2": "rect-2",
      "rectId3": "rect-3", "intersitialId1": "inter-1", "intersitialId2": "inter-2", "intersitialId3": "inter-3",
      "rewardedId": "rewarded-1"}}]}]})";

// The main menu the home button leaves for, empty: the roads end on arrival, and what the menu
// does is the menu's own tests' business.
void WriteStandIn(const fs::path& scenes, const char* name) {
    std::ofstream(scenes / (std::string(name) + ".json")) << R"({"objects": []})";
}
}  // namespace

// A line may hold more fields than asked for, and empty `fields` match any line. contains() goes
// first because reading a missing key from a const json object is undefined.
int LevelTrace::Find(const json& fields, int from) const {
    for (int i = from; i < static_cast<int>(lines.size()); ++i) {
        bool all = true;
        for (const auto& [key, value] : fields.items()) all = all && lines[i].contains(key) && lines[i][key] == value;
        if (all) return i;
    }
    return -1;
}

// Throws on the -1 of a failed Find, so check the index first.
double LevelTrace::TimeAt(int index) const { return std::stod(lines.at(index).at("time").get<std::string>()); }

std::string LevelTrace::Dump() const {
    std::string text;
    for (const json& line : lines) text += line.dump() + "\n";
    return text;
}

LevelRun::LevelRun() {
    fs::copy(ContentPaths::Root(), content_.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path scenes = fs::path(content_.path()) / "scenes";
    WriteStandIn(scenes, "MainMenu");
}

LevelTrace LevelRun::Play(int level, const json& actions, int mode) {
    // The run starts, and continue and restart come back, in this stand-in for the loading scene.
    std::string boot = kBootScene;
    // The search is case-sensitive, so it passes over "CurrentMode"; mode 1 gives "CurrentMode":
    // 1.
    boot.replace(boot.find("MODE"), 4, std::to_string(mode));
    std::ofstream(fs::path(content_.path()) / "scenes" / "Loading.json") << boot;

    // The level is saved before the scene change, so it is in place when GamePlay loads.
    json script = {{"actions", json::array({
        {{"do", "pref"}, {"key", "CurrentLevel"}, {"value", level}},
        {{"do", "call"}, {"object", "GameState"}, {"component", "GameManagerScript"}, {"method", "ChangeScene"}, {"argument", "GamePlay"}},
        {{"do", "wait_scene"}, {"scene", "GamePlay"}, {"timeout", 5}}})}};
    for (const json& action : actions) script["actions"].push_back(action);
    return Run(content_.path(), std::move(script));
}

LevelTrace LevelRun::Launch(const json& actions) { return Run(ContentPaths::Root(), {{"actions", actions}}); }

LevelTrace LevelRun::Run(const std::string& contentRoot, json script) {
    script["actions"].push_back({{"do", "quit"}});
    HeadlessRunOptions options;
    options.contentRoot = contentRoot;
    options.dataDir = data_.path();
    options.script = std::move(script);
    const HeadlessRunResult result = RunHeadless(options);
    LevelTrace trace;
    trace.exitCode = result.exitCode;
    for (const std::string& line : result.trace) trace.lines.push_back(json::parse(line));
    return trace;
}
