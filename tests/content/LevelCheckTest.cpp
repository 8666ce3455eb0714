// `escape check` on copies of the shipped content, each with one level file spoiled: every problem
// names the level's file and the object at fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "app/ContentCheck.h"
#include "engine/content/ContentPaths.h"
#include "support/EngineFixture.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {
// The object at `path` (child names from the level object down) inside a level file.
json& At(json& level, const std::string& path) {
    // A pointer walks down the tree because a reference couldn't be moved to the next child. The
    // result refers into the caller's document, so assigning to it edits the level itself.
    json* object = &level;
    std::size_t start = 0;
    while (start < path.size()) {
        // The last name has no slash after it, so npos is clamped to the path's length. For
        // "NursePath/P1" the names span 0 to 9 and 10 to 12; start then becomes 13 and the loop
        // ends.
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, end - start);
        json* next = nullptr;
        for (json& child : (*object)["children"])
            if (child.value("name", "") == name) next = &child;
        // Throwing makes a test fail when a level's object is renamed, instead of leaving the
        // level unspoiled.
        if (next == nullptr) throw std::runtime_error("no " + name + " in " + path);
        object = next;
        start = end + 1;
    }
    return *object;
}

// The change edits the parsed level in place, before it is written back to the copy.
struct Spoil {
    const char* what;
    int level;
    std::function<void(json&)> change;
    const char* expected;  // a fragment of the problem line
};

std::string LevelFile(int level) {
    char name[32];
    // The number is padded to two digits: 4 gives level-04.json and 16 gives level-16.json.
    std::snprintf(name, sizeof name, "level-%02d.json", level);
    return name;
}
}  // namespace

TEST(LevelCheckTest, ShippedLevelsAreWalkableAndEveryGoalIsReached) {
    const ContentReport report = CheckContent(ContentPaths::Root());
    // Each problem becomes its own failure, so one run lists them all.
    for (const std::string& problem : report.problems) ADD_FAILURE() << problem;
}

TEST(LevelCheckTest, EachSpoiledLevelIsNamedWithTheObjectAtFault) {
    const Spoil cases[] = {
        {"broken reference", 4,
         [](json& l) { At(l, "Nurse")["components"][0]["fields"]["PatrolPointsParent"] = "../NoSuchPath"; },
         "prefabs/levels/level-04.json: Levels/Level4/Nurse: Patrolling.PatrolPointsParent: reference '../NoSuchPath'"},
        {"objective out of reach", 1, [](json& l) { At(l, "Key")["position"] = {-30, 0, 5}; },
         "prefabs/levels/level-01.json: Levels/Level1/Key: Pickables[0]: no navigation path from Levels/Level1/Start"},
        {"end point out of reach", 2, [](json& l) { At(l, "End")["position"] = {60, 0, 60}; },
         "prefabs/levels/level-02.json: Levels/Level2/End: end point: no navigation path"},
        {"own way out out of reach", 16, [](json& l) { At(l, "Exit")["position"] = {-40, 0, 0}; },
         "prefabs/levels/level-16.json: Levels/Level16/Exit: way out: no navigation path"},
        {"waypoint off the mesh", 12, [](json& l) { At(l, "NursePath/P1")["position"] = {14, 0, 40}; },
         "prefabs/levels/level-12.json: Levels/Level12/NursePath/P1: patrol waypoint of Nurse is off the navigation mesh"},
        {"start inside a wall", 3, [](json& l) { At(l, "Start")["position"] = {10, 0, 10}; },
         "prefabs/levels/level-03.json: Levels/Level3/Start: the start is not on the walkable floor"},
        {"route hint point off the mesh", 17, [](json& l) { At(l, "Route/ToEnd/P0")["position"] = {2, 0, -30}; },
         "prefabs/levels/level-17.json: Levels/Level17/Route/ToEnd/P0: route hint point is off the navigation mesh"},
        {"route hint with an unknown stage", 17, [](json& l) { At(l, "Route/ToEnd")["name"] = "ToExit"; },
         "prefabs/levels/level-17.json: Levels/Level17/Route/ToExit: route hint stage must be ToFirst, ToSecond or ToEnd"},
    };
    for (const Spoil& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case keeps spoils from adding up and leaves the shipped content
        // untouched.
        TempDir copy;
        fs::copy(ContentPaths::Root(), copy.path(), fs::copy_options::recursive);
        const fs::path file = fs::path(copy.path()) / "prefabs" / "levels" / LevelFile(c.level);
        json level = json::parse(std::ifstream(file));
        c.change(level);
        // Both streams are temporaries: the reader is closed before this line reopens the file,
        // and the writer is flushed and closed at the end of it, before CheckContent reads the
        // level.
        std::ofstream(file) << level.dump();
        const ContentReport report = CheckContent(copy.path());
        std::string all;
        bool found = false;
        for (const std::string& problem : report.problems) {
            all += problem + "\n";
            // One matching line is enough, as a single spoil may cause further problems. All the
            // lines are gathered so that a failure shows what was reported instead.
            found = found || problem.find(c.expected) != std::string::npos;
        }
        EXPECT_TRUE(found) << "expected: " << c.expected << "\ngot:\n" << all;
    }
}
