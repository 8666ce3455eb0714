// `escape check`: every scene of the build list, every prefab and every resource, all problems listed.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "app/GameSetup.h"
#include "engine/content/ContentPaths.h"

namespace fs = std::filesystem;

namespace {
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

void CheckResources(const std::string& root, std::vector<std::string>& problems, int& count) {
    for (const std::string& name : FilesIn(root + "/resources")) {
        ++count;
        std::ifstream in(root + "/resources/" + name + ".json");
        if (nlohmann::json::parse(in, nullptr, false).is_discarded())
            problems.push_back("resources/" + name + ".json: is not valid JSON");
    }
}
}  // namespace

int RunCheck(const CommandLine& line) {
    const std::string root = line.contentDir.empty() ? ContentPaths::Root() : line.contentDir;
    EngineOptions options;
    options.logSink = [](const LogEntry&) {};  // problems are printed below, once each
    Game game = MakeGame(options, root);
    std::vector<std::string> problems;
    int scenes = 0, prefabs = 0, resources = 0;
    for (const std::string& scene : game.engine->buildList()) {
        ++scenes;
        if (!game.loader->Has(scene)) {
            problems.push_back("scenes/" + scene + ".json: missing (the scene is in the build list)");
            continue;
        }
        for (const ContentError& error : game.loader->Check(scene, *game.engine)) problems.push_back(error.Text());
    }
    for (const std::string& prefab : FilesIn(root + "/prefabs")) {
        ++prefabs;
        for (const ContentError& error : game.loader->CheckPrefab(prefab, *game.engine)) problems.push_back(error.Text());
    }
    CheckResources(root, problems, resources);
    for (const std::string& problem : problems) std::printf("%s\n", problem.c_str());
    std::printf("checked %d scenes, %d prefabs, %d resources in %s: %zu problem%s\n", scenes, prefabs, resources,
                root.c_str(), problems.size(), problems.size() == 1 ? "" : "s");
    return problems.empty() ? 0 : 1;
}
