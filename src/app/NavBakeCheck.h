#pragma once
// The navigation bakes stored beside the content, compared with the layouts the game meets: the
// campaign is played headless (as `escape autoplay` does) and every level's layout is looked up.
#include <string>
#include <vector>

struct NavBakeStatus {
    std::string state;    // "present", "missing", "stale" or "damaged"
    int layouts = 0;      // level layouts met
    int baked = 0;        // of which the stored bake lacked
};

NavBakeStatus CheckNavBakes(const std::string& contentRoot);
// Bakes every layout afresh and stores them; false (with the reason in `problem`) when that failed.
bool RebakeNavMeshes(const std::string& contentRoot, std::string& problem, int& layouts);
