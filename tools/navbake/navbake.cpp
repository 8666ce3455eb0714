// Bakes the navigation mesh of every level layout the campaign meets and stores them beside the
// content ("<content>/nav/GamePlay.navbake").
//   escape_navbake [content folder]      bake and store
//   escape_navbake --check [content]     say whether the stored bake covers every layout
#include <cstdio>
#include <string>

#include "app/NavBakeCheck.h"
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
    if (check) {
        const NavBakeStatus status = CheckNavBakes(root);
        std::printf("GamePlay: %s (%d of %d layouts baked at run time)\n", status.state.c_str(), status.baked,
                    status.layouts);
        return 0;
    }
    std::string problem;
    int layouts = 0;
    if (!RebakeNavMeshes(root, problem, layouts)) {
        std::fprintf(stderr, "navbake: %s\n", problem.c_str());
        return 1;
    }
    std::printf("baked %d layouts into %s/nav/GamePlay.navbake\n", layouts, root.c_str());
    return 0;
}
