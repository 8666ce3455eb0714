#include "app/Autoplay.h"

#include "app/GameSetup.h"
#include "gameplay/GamePlayHandler.h"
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

// A record as autoplay needs it: where its things are, and the route hints kept in its environment.
CampaignLevel ReadLevel(Engine& engine, const Levels& record) {
    CampaignLevel level;
    for (const SceneObject& pickable : record.Pickables)
        if (pickable) level.pickables.push_back(pickable->Path());
    if (!record.CurrentEnv) return level;
    level.environment = record.CurrentEnv->Path();
    if (GameObject* route = engine.Find(level.environment + "/Route"))
        for (const GameObject* stage : route->children())
            for (const GameObject* point : stage->children()) level.routes[stage->name()].push_back(point->Path());
    return level;
}

// Walks the level's route hint for `stage` (the children of `<level>/Route/<stage>`), then to `target`.
void Walk(json& actions, const CampaignLevel& level, const char* stage, const std::string& target) {
    std::vector<std::string> steps;
    if (auto hint = level.routes.find(stage); hint != level.routes.end()) steps = hint->second;
    steps.push_back(target);
    for (const std::string& step : steps) {
        actions.push_back(On("move_to", step));
        actions.push_back({{"do", "wait_arrived"}, {"timeout", 60}});
    }
}

// Touch or reach the level's things and press what the HUD offers, as its number's shape asks.
void PlayTasks(json& actions, const CampaignLevel& record, int level) {
    const std::vector<std::string>& pickables = record.pickables;
    if (LevelRules::HasSecondTask(level) && pickables.size() >= 2) {
        Walk(actions, record, "ToFirst", pickables[0]);
        actions.push_back(WaitActive(Hud("NextTaskBtn"), 2));
        actions.push_back(On("press", Hud("NextTaskBtn")));
        actions.push_back(WaitActive(pickables[1], 2));
        Walk(actions, record, "ToSecond", pickables[1]);
    } else if (LevelRules::EndPointByPick(level) && !pickables.empty()) {
        Walk(actions, record, "ToFirst", pickables[0]);
    } else {
        return;
    }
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

void PlayLevel(json& actions, const CampaignLevel& record, int level, int last) {
    // Give the director a moment to set the level up; level 0 hands over after its start cinematic.
    actions.push_back(Pause(1));
    actions.push_back(WaitActive("Player", 15));
    PlayTasks(actions, record, level);
    // The game places the end point below 14; the later levels carry their own way out.
    const bool ownExit = level > LevelRules::kFinalStoryLevel;
    const std::string exit = ownExit ? record.environment + "/Exit" : "EndPoint";
    actions.push_back(WaitActive(exit, 2));
    Walk(actions, record, "ToEnd", exit);
    if (level == LevelRules::kFinalStoryLevel) return LeaveThroughHome(actions, level != last);
    actions.push_back(WaitActive(Hud("ContinueBtn"), 20));
    actions.push_back(On("press", Hud("ContinueBtn")));
    // Continue from the last level raises the completion instead of loading another level.
    if (level >= LevelRules::kLastContinueLevel) {
        actions.push_back(WaitActive(Hud("LevelCompletePanel"), 20));
        return;
    }
    if (level == last) return;
    actions.push_back(Pause(0.5));
    actions.push_back(WaitScene("GamePlay", 30));
}
}  // namespace

Campaign ReadCampaign(const std::string& contentRoot, std::vector<std::string>& problems) {
    EngineOptions options;
    options.logSink = [](const LogEntry&) {};
    Game game = MakeGame(options, contentRoot);
    Engine& engine = *game.engine;
    engine.SetBuilding(true);
    const std::size_t first = engine.objects().size();
    Campaign campaign;
    if (!game.loader->Build("GamePlay", engine)) {
        problems.push_back("cannot load the GamePlay scene from '" + contentRoot + "'");
        for (const ContentError& error : game.loader->errors()) problems.push_back(error.Text());
    } else if (GameObject* director = engine.Find("Director"); director == nullptr || director->GetComponent<GamePlayHandler>() == nullptr) {
        problems.push_back("the GamePlay scene has no Director with a GamePlayHandler");
    } else if (const auto& modes = director->GetComponent<GamePlayHandler>()->GameModes; !modes.empty()) {
        for (const Levels& record : modes.front().GameLevels) campaign.levels.push_back(ReadLevel(engine, record));
    }
    engine.DiscardObjectsFrom(first);
    engine.SetBuilding(false);
    return campaign;
}

int CampaignLevelCount(const std::string& contentRoot) {
    std::vector<std::string> problems;
    return static_cast<int>(ReadCampaign(contentRoot, problems).levels.size());
}

json AutoplayScript(const std::string& contentRoot, int first, int last, std::vector<std::string>& problems) {
    const Campaign campaign = ReadCampaign(contentRoot, problems);
    json actions = json::array();
    if (first > 0) actions.push_back({{"do", "pref"}, {"key", "CurrentLevel"}, {"value", first}});
    actions.push_back(WaitScene("MainMenu", 60));
    actions.push_back(Pause(1));
    actions.push_back(On("press", "Canvas/MainMenu/PlayBtn"));
    actions.push_back(Pause(0.5));
    actions.push_back(WaitScene("GamePlay", 30));
    for (int level = first; level <= last; ++level) {
        if (level >= static_cast<int>(campaign.levels.size())) {
            problems.push_back("the first mode has no level " + std::to_string(level));
            break;
        }
        PlayLevel(actions, campaign.levels[static_cast<std::size_t>(level)], level, last);
    }
    actions.push_back(Act("quit"));
    return {{"actions", actions}};
}

namespace {
// What the walking says about a level: the way walked, and anything that went wrong on it.
void NoteWalk(const json& line, const std::string& kind, AutoplayLevel& level) {
    if (kind == "walk") level.routeLength += std::stod(line.value("length", "0"));
    if (kind == "arrived" && std::stod(line.value("short", "0")) > 0.5) {
        const json at = line.value("at", json::array());
        level.why.push_back("stopped " + line.value("short", "") + " m short of " + line.value("target", "") +
                            (at.size() == 2 ? " at (" + at[0].get<std::string>() + ", " + at[1].get<std::string>() + ")" : ""));
    }
    if (kind == "pref" && line.value("key", "") == "attack" && line.value("value", 0) == 1) level.why.push_back("an enemy saw the player");
    if (kind == "log" && line.value("level", "") == "error") level.why.push_back(line.value("text", ""));
}

// Folds one trace line into the report: a level's ":Started" opens it, its ":Completed" (or, for the
// story's last level, which has no completion event of its own, its completion panel) closes it.
void ReadLine(const json& line, AutoplayReport& report) {
    const std::string prefix = "Gameplay:Level_";
    const std::string kind = line.value("kind", "");
    const double time = std::stod(line.value("time", "0"));
    AutoplayLevel* current = report.levels.empty() ? nullptr : &report.levels.back();
    if (current != nullptr && !current->completed) NoteWalk(line, kind, *current);
    // A level whose way out is reached after an enemy has seen the player is lost all the same.
    if (current != nullptr && !current->completed && kind == "pref" && line.value("key", "") == "attack" &&
        line.value("value", 0) == 1)
        current->caught = true;
    if (kind == "activate" && line.value("object", "") == Hud("LevelCompletePanel")) {
        if (current != nullptr && current->level == LevelRules::kFinalStoryLevel && !current->completed)
            current->completed = true, current->completedAt = time;
        return;
    }
    const std::string event = kind == "analytics" ? line.value("event", "") : "";
    const std::size_t colon = event.rfind(prefix, 0) == 0 ? event.find(':', prefix.size()) : std::string::npos;
    if (colon == std::string::npos) return;
    const int level = std::stoi(event.substr(prefix.size(), colon - prefix.size()));
    const std::string what = event.substr(colon);
    if (what == ":Started") report.levels.push_back({level, false, time, -1, 0, false, {}});
    else if (what == ":Completed" && current != nullptr && current->level == level && !current->completed)
        current->completed = true, current->completedAt = time;
}
}  // namespace

AutoplayReport ReadAutoplayTrace(const std::vector<std::string>& lines, int last) {
    AutoplayReport report;
    for (const std::string& text : lines) {
        const json line = json::parse(text, nullptr, false);
        if (line.is_object()) ReadLine(line, report);
    }
    for (AutoplayLevel& level : report.levels) {
        if (level.caught) level.completed = false;
        if (level.completed) ++report.completed;
        else if (report.failedLevel < 0) report.failedLevel = level.level;
    }
    // Everything started was finished, but the run stopped short of the last level.
    const bool reachedLast = !report.levels.empty() && report.levels.back().level == last;
    if (report.failedLevel < 0 && !report.levels.empty() && !reachedLast) report.failedLevel = report.levels.back().level + 1;
    return report;
}
