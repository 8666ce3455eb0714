// Bakes every scene of the build list: builds it from its files and stores its blueprint beside the
// content ("<content>/baked/<scene>.scenebake"), so that the game builds it without parsing or
// expanding its files while they read the same.
//   escape_scenebake [content folder]      bake and store
//   escape_scenebake --check [content]     say whether each stored bake is current
#include <cstdio>
#include <string>

#include "app/GameSetup.h"
#include "engine/content/ContentPaths.h"

int main(int argc, char** argv) {
    bool check = false;
    std::string root;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--check") check = true;
        else root = argument;
    }
    if (root.empty()) root = ContentPaths::Root();
    EngineOptions options = EngineOptions::Quiet();
    Game game = MakeGame(options, root);
    int failed = 0;
    for (const std::string& scene : game.engine->buildList()) {
        if (check) {
            std::printf("%s: %s\n", scene.c_str(), SceneBakeReadName(game.loader->BakeState(scene)));
            continue;
        }
        if (game.loader->Bake(scene, *game.engine)) {
            std::printf("baked %s into %s\n", scene.c_str(), SceneBakePath(root, scene).c_str());
            continue;
        }
        ++failed;
        for (const ContentError& error : game.loader->errors()) std::fprintf(stderr, "scenebake: %s\n", error.Text().c_str());
    }
    return failed == 0 ? 0 : 1;
}
