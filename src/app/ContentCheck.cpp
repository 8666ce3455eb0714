/*
 * Runs the content checks one after another and gathers their findings in a single report. One
 * game, made at the start, provides the loader and engine that the scene, prefab and asset checks
 * work with. Problems are faults in the content, while notes tell of bakes that are not in place.
 * A failed check doesn't stop those after it, so one run can list faults of several kinds.
 */
#include "app/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/AssetCheck.h"
#include "app/GameSetup.h"
#include "app/LevelCheck.h"
#include "app/NavBakeCheck.h"

namespace fs = std::filesystem;

namespace {
// Gives the names without their extension, sorted because directory order is unspecified and the
// report should read the same each time. A folder that can't be opened gives an empty list and no
// problem.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Tests the syntax only, not what the fields mean. Parsing runs with exceptions off, so bad text
// comes back as a discarded value and the loop goes on to the next file; a file that can't be read
// ends up the same way.
void CheckResources(const std::string& root, std::vector<std::string>& problems, int& count) {
    for (const std::string& name : FilesIn(root + "/resources")) {
        ++count;
        std::ifstream in(root + "/resources/" + name + ".json");
        if (nlohmann::json::parse(in, nullptr, false).is_discarded())
            problems.push_back("resources/" + name + ".json: is not valid JSON");
    }
}
}  // namespace

ContentReport CheckContent(const std::string& root) {
    EngineOptions options;
    options.logSink = [](const LogEntry&) {};  // each problem is reported once, below
    Game game = MakeGame(options, root);
    ContentReport report;
    for (const std::string& scene : game.engine->buildList()) {
        ++report.scenes;
        if (!game.loader->Has(scene)) {
            report.problems.push_back("scenes/" + scene + ".json: missing (the scene is in the build list)");
            // The scene is already counted and reported, and without its file there is nothing
            // more to check.
            continue;
        }
        for (const ContentError& error : game.loader->Check(scene, *game.engine)) report.problems.push_back(error.Text());
        // A scene bake that doesn't load is only a note, because the scene can still be built from
        // its files.
        if (const SceneBakeRead bake = game.loader->BakeState(scene); bake != SceneBakeRead::Loaded)
            report.notes.push_back("baked/" + scene + ".scenebake: " + SceneBakeReadName(bake) +
                                   " (the scene is built from its files; tools/scenebake/rebake.sh stores it)");
    }
    for (const std::string& prefab : FilesIn(root + "/prefabs")) {
        ++report.prefabs;
        for (const ContentError& error : game.loader->CheckPrefab(prefab, *game.engine))
            report.problems.push_back(error.Text());
    }
    CheckResources(root, report.problems, report.resources);
    NameLevelFiles(root, report.problems);
    CheckLevels(root, report.problems);
    // Takes the whole report rather than the problem list alone, since the model and texture
    // counts are not set in this function.
    CheckAssets(root, game, report);
    const NavBakeStatus bake = CheckNavBakes(root);
    if (bake.state != "present")
        report.notes.push_back("nav/GamePlay.navbake: " + bake.state + " (" + std::to_string(bake.baked) + " of " +
                               std::to_string(bake.layouts) +
                               " level layouts baked at run time; tools/navbake/rebake.sh stores them)");
    return report;
}
