/*
 * Loads the GamePlay scene in a game of its own and tests whether its levels can be walked. For
 * each level record, CheckLevels switches the level's object on, bakes a navigation mesh, runs
 * CheckRecord and switches the object off again. CheckRecord tests the start first, then the
 * goals, exits, patrols and route hints, all through a Stage that carries the engine, the mesh,
 * the file to blame and the shared problem list. NameLevelFiles works apart from this and rewrites
 * existing messages so that they name the prefab file a level comes from.
 */
#include "app/LevelCheck.h"

#include <array>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "enemy/Patrolling.h"
#include "engine/nav/NavigationSystem.h"
#include "gameplay/GamePlayHandler.h"
#include "gameplay/LevelRules.h"

namespace {
// A goal counts as reached when the walk ends this close to it (the pickups' volumes are 1.2 m wide).
constexpr float kGoalReach = 0.6f;
// How far off the mesh a standing place may be.
constexpr float kOnMesh = 0.35f;
// The names allowed for the children of a level's "Route" object; CheckRoutes reports others and
// skips their points.
const std::set<std::string> kStages = {"ToFirst", "ToSecond", "ToEnd"};

// The level objects the scene takes from files: "Levels/Level4" -> "prefabs/levels/level-04.json".
std::map<std::string, std::string> LevelFiles(const std::string& root) {
    // A missing or malformed scene file gives an empty map, and callers then go on naming the
    // scene file itself.
    std::map<std::string, std::string> files;
    std::ifstream in(root + "/scenes/GamePlay.json");
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    if (!scene.is_object() || !scene.contains("objects")) return files;
    for (const nlohmann::json& object : scene["objects"]) {
        if (!object.is_object() || object.value("name", "") != "Levels" || !object.contains("children")) continue;
        for (const nlohmann::json& child : object["children"])
            if (child.is_object() && child.contains("prefab") && child["prefab"].is_string())
                files["Levels/" + child.value("name", "")] = "prefabs/" + child["prefab"].get<std::string>() + ".json";
    }
    return files;
}

// What the checks need to know about the level being tested. It holds references, so the engine,
// the navigation system and the problem list must outlive it.
struct Stage {
    Engine& engine;
    NavigationSystem& navigation;
    std::string file;
    std::vector<std::string>& problems;

    void Problem(const GameObject& object, const std::string& what) const {
        problems.push_back(file + ": " + object.Path() + ": " + what);
    }
    bool OnMesh(const GameObject& object) const {
        Vector3 onMesh;
        return navigation.SamplePosition(object.transform().position(), kOnMesh, onMesh);
    }
    // The player can walk from `from` to within reach of `goal`.
    bool Reaches(Vector3 from, Vector3 goal) const {
        std::array<Vector3, 128> corners;
        bool reachesEnd = false;
        const int count = navigation.FindPath(from, goal, corners.data(), static_cast<int>(corners.size()), reachesEnd);
        // A path that stops short counts as a failure. The count test also protects the index
        // below, since count - 1 must not go below zero.
        if (count <= 0 || !reachesEnd) return false;
        const Vector3 end = corners[static_cast<std::size_t>(count - 1)];
        // Height is left out, so a goal floating above the floor can still be reached. A walk
        // ending 0.3 m off in x and 0.4 m off in z is 0.5 m away and passes.
        return Vector3{end.x - goal.x, 0, end.z - goal.z}.Magnitude() <= kGoalReach;
    }
    void Goal(const GameObject& start, const GameObject* goal, const std::string& role) const {
        if (goal != nullptr && !Reaches(start.transform().position(), goal->transform().position()))
            Problem(*goal, role + ": no navigation path from " + start.Path());
    }
};

// Waypoints have to lie on the mesh but are not tested for a path from the player's start. An
// enemy that is not set, has no Patrolling or has no waypoint parent is skipped.
void CheckPatrol(const Stage& stage, const SceneObject& enemy) {
    if (!enemy) return;
    const Patrolling* patrol = enemy->GetComponent<Patrolling>();
    if (patrol == nullptr || !patrol->PatrolPointsParent) return;
    for (const GameObject* point : patrol->PatrolPointsParent->children())
        if (!stage.OnMesh(*point)) stage.Problem(*point, "patrol waypoint of " + enemy->name() + " is off the navigation mesh");
}

// The route is optional. Its points must be on the mesh and also reachable from the start; a point
// off the mesh gets just the first message.
void CheckRoutes(const Stage& stage, const GameObject& env, const GameObject& start) {
    const GameObject* route = stage.engine.Find(env.Path() + "/Route");
    if (route == nullptr) return;
    for (const GameObject* hint : route->children()) {
        if (kStages.count(hint->name()) == 0) {
            stage.Problem(*hint, "route hint stage must be ToFirst, ToSecond or ToEnd");
            continue;
        }
        for (const GameObject* point : hint->children())
            if (!stage.OnMesh(*point)) stage.Problem(*point, "route hint point is off the navigation mesh");
            else stage.Goal(start, point, "route hint point");
    }
}

// Every object tagged "EndPoint" inside the level (its own way out) must be reachable.
void CheckExits(const Stage& stage, const GameObject& env, const GameObject& start) {
    // The level object itself is not tested for the tag, but its descendants at any depth are.
    for (const GameObject* child : env.children()) {
        if (child->CompareTag("EndPoint")) stage.Goal(start, child, "way out");
        CheckExits(stage, *child, start);
    }
}

// The record's CurrentEnv must be set, which CheckLevels makes sure of before calling.
void CheckRecord(const Stage& stage, const Levels& record, int mode, int level) {
    const GameObject& env = *record.CurrentEnv.Get();
    if (!record.PlayerPos) return stage.Problem(env, "the record has no PlayerPos");
    const GameObject& start = *record.PlayerPos.Get();
    // Stops here because paths from a start off the mesh would mostly repeat this one problem for
    // each goal.
    if (!stage.OnMesh(start)) return stage.Problem(start, "the start is not on the walkable floor (inside geometry?)");
    // Pickups and the placed end point are tested in the first mode only. Empty pickup slots are
    // skipped, but the reported index still counts them.
    if (mode == 0) {
        for (std::size_t i = 0; i < record.Pickables.size(); ++i)
            if (record.Pickables[i]) stage.Goal(start, record.Pickables[i].Get(), "Pickables[" + std::to_string(i) + "]");
        const bool placesEndPoint = LevelRules::EndPointAtStart(level) || LevelRules::EndPointByPick(level);
        if (placesEndPoint && record.EndPointPos) stage.Goal(start, record.EndPointPos.Get(), "end point");
        if (placesEndPoint && !record.EndPointPos) stage.Problem(env, "the level places the end point but has no EndPointPos");
    }
    CheckExits(stage, env, start);
    CheckPatrol(stage, record.Nun1);
    CheckPatrol(stage, record.ScaryNurse);
    CheckRoutes(stage, env, start);
}
}  // namespace

void NameLevelFiles(const std::string& contentRoot, std::vector<std::string>& problems) {
    const std::string scene = "scenes/GamePlay.json: ";
    const std::map<std::string, std::string> files = LevelFiles(contentRoot);
    for (std::string& problem : problems) {
        if (problem.rfind(scene, 0) != 0) continue;
        // The file prefix is cut off, so "scenes/GamePlay.json: Levels/Level4/Door: x" can become
        // "prefabs/levels/level-04.json: Levels/Level4/Door: x". The path must be followed by ":"
        // or "/", otherwise "Levels/Level1" would also match "Levels/Level10".
        const std::string rest = problem.substr(scene.size());
        for (const auto& [path, file] : files)
            if (rest.rfind(path + ":", 0) == 0 || rest.rfind(path + "/", 0) == 0) problem = file + ": " + rest;
    }
}

void CheckLevels(const std::string& contentRoot, std::vector<std::string>& out) {
    std::vector<std::string> problems;
    EngineOptions options;
    options.logSink = [](const LogEntry&) {};
    Game game = MakeGame(options, contentRoot);
    Engine& engine = *game.engine;
    if (!game.loader->Has("GamePlay") || !engine.LoadSceneImmediately("GamePlay")) return;  // reported by the scene check
    GameObject* director = engine.Find("Director");
    const GamePlayHandler* handler = director != nullptr ? director->GetComponent<GamePlayHandler>() : nullptr;
    if (handler == nullptr) return;
    const std::map<std::string, std::string> files = LevelFiles(contentRoot);
    NavigationSystem& navigation = NavigationSystem::Of(engine);
    std::set<const GameObject*> staged;
    for (std::size_t mode = 0; mode < handler->GameModes.size(); ++mode) {
        const auto& levels = handler->GameModes[mode].GameLevels;
        for (std::size_t level = 0; level < levels.size(); ++level) {
            const Levels& record = levels[level];
            if (!record.CurrentEnv) continue;
            GameObject& env = *record.CurrentEnv.Get();
            // The second mode plays one place for many records: its enemies differ, so each is tried.
            if (mode == 0 && !staged.insert(&env).second) continue;
            const auto file = files.find(env.Path());
            Stage stage{engine, navigation, file != files.end() ? file->second : "scenes/GamePlay.json", problems};
            // The level is on just for its own bake and checks, so it is not left active when the
            // next record is baked.
            env.SetActive(true);
            // An empty mesh is reported once, instead of once for each object that could not be
            // placed on it.
            if (!navigation.Bake(engine)) stage.Problem(env, "no walkable floor: the navigation mesh is empty");
            else CheckRecord(stage, record, static_cast<int>(mode), static_cast<int>(level));
            env.SetActive(false);
        }
    }
    // One line per problem, even when several records share a place.
    std::set<std::string> seen;
    // The set takes its copy of the text before the string is moved out. Messages keep the order
    // in which they were found.
    for (std::string& problem : problems)
        if (seen.insert(problem).second) out.push_back(std::move(problem));
}
