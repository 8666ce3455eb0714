/*
 * Plays the whole campaign headless and reads the navigation system's counters when the run ends,
 * to judge or renew the stored bakes of the GamePlay scene. Checking and rebaking share one run
 * helper and differ in the callback they hand it. A rebake deletes the stored file before playing,
 * so no old layout can be loaded, and writes the new bakes from inside the callback, while the
 * engine still exists.
 */
#include "app/NavBakeCheck.h"

#include <filesystem>

#include "app/Autoplay.h"
#include "app/HeadlessRun.h"
#include "app/ScratchDataDir.h"
#include "engine/loop/Engine.h"
#include "engine/nav/NavBakeFile.h"
#include "engine/nav/NavigationSystem.h"

namespace fs = std::filesystem;

namespace {
// Plays the campaign from a scratch data folder; `finish` sees the navigation system at the end.
bool PlayCampaign(const std::string& contentRoot, const std::function<void(NavigationSystem&)>& finish,
                  std::string& problem) {
    std::vector<std::string> problems;
    // Level indexes count from zero, so with 10 levels the script covers 0 to 9.
    const nlohmann::json script = AutoplayScript(contentRoot, 0, CampaignLevelCount(contentRoot) - 1, problems);
    if (!problems.empty()) {
        problem = problems.front();
        return false;
    }
    // Must outlive the run: its destructor deletes the folder.
    const ScratchDataDir data("", "navbake");
    HeadlessRunOptions options;
    options.contentRoot = contentRoot;
    options.dataDir = data.path();
    options.script = script;
    options.log = [](const LogEntry&) {};
    options.finish = [&finish](Engine& engine) {
        if (NavigationSystem* navigation = engine.GetSystem<NavigationSystem>()) finish(*navigation);
    };
    const HeadlessRunResult result = RunHeadless(options);
    if (result.exitCode != 0) problem = "the campaign did not play through";
    return result.exitCode == 0;
}
}  // namespace

NavBakeStatus CheckNavBakes(const std::string& contentRoot) {
    NavBakeStatus status;
    std::string problem;
    PlayCampaign(contentRoot, [&status](NavigationSystem& navigation) {
        status.layouts = navigation.layoutCount();
        status.baked = navigation.bakedLoads;
    }, problem);
    std::vector<unsigned char> ignored;
    const NavBakeRead file = ReadNavBake(NavBakePath(contentRoot + "/nav", "GamePlay"), 0, ignored);
    // A missing or corrupt file is reported as such whatever the run counted; otherwise a single
    // layout baked during play makes the state "stale".
    if (file == NavBakeRead::Missing || file == NavBakeRead::Corrupt) status.state = NavBakeReadName(file);
    else status.state = status.baked > 0 ? "stale" : "present";
    return status;
}

bool RebakeNavMeshes(const std::string& contentRoot, std::string& problem, int& layouts) {
    // Everything is baked afresh: the bake itself may have changed since the stored one.
    std::error_code ignored;
    fs::remove(NavBakePath(contentRoot + "/nav", "GamePlay"), ignored);
    bool written = false;
    const bool played = PlayCampaign(contentRoot, [&](NavigationSystem& navigation) {
        layouts = navigation.layoutCount();
        written = navigation.WriteBakes();
    }, problem);
    // A failed run has already put its own reason in `problem`, so that is kept.
    if (played && !written) problem = "the bakes could not be written";
    return played && written;
}
