// `escape autoplay [--level N] [--data-dir DIR]`: plays the first mode's campaign headless, level by
// level as a player would, and says how far it got. A fresh data directory is used unless one is named,
// so a player's own progress is never touched.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Autoplay.h"
#include "app/Commands.h"
#include "app/HeadlessRun.h"
#include "engine/content/ContentPaths.h"

namespace fs = std::filesystem;

namespace {
// The steady clock's tick count goes into the folder name, so separate runs get separate folders
// and none starts from saves another has left behind. The folder exists by the time its path is
// returned.
std::string FreshDataDir() {
    const fs::path dir = fs::temp_directory_path() /
                         ("escape-autoplay-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(dir);
    return dir.string();
}
}  // namespace

// Returns 2 when the run can't be set up: no levels, a level out of range, or problems while
// writing the script. It returns 1 when a level was not finished, and otherwise the headless run's
// own exit code.
int RunAutoplay(const CommandLine& line) {
    const std::string content = line.contentDir.empty() ? ContentPaths::Root() : line.contentDir;
    const int count = CampaignLevelCount(content);
    // A scene that can't be read also counts as 0 levels, because CampaignLevelCount drops its
    // list of problems.
    if (count == 0) {
        std::fprintf(stderr, "escape: no campaign in %s\n", content.c_str());
        return 2;
    }
    if (line.level >= count) {
        std::fprintf(stderr, "escape: the campaign has levels 0 to %d\n", count - 1);
        return 2;
    }
    // Without --level the whole catalogue is played: 12 records give levels 0 to 11. With --level
    // 3 both ends are 3, and the script sets the saved level to 3 before pressing play.
    const int first = line.level < 0 ? 0 : line.level;
    const int last = line.level < 0 ? count - 1 : line.level;
    HeadlessRunOptions options;
    options.contentRoot = content;
    const bool ownDir = line.dataDir.empty();
    options.dataDir = ownDir ? FreshDataDir() : line.dataDir;
    options.seed = line.seed;
    options.tracePath = line.trace;
    options.log = [](const LogEntry&) {};
    std::vector<std::string> problems;
    options.script = AutoplayScript(content, first, last, problems);
    for (const std::string& problem : problems) std::fprintf(stderr, "escape: %s\n", problem.c_str());
    if (!problems.empty()) return 2;

    const auto began = std::chrono::steady_clock::now();
    const HeadlessRunResult result = RunHeadless(options);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // Only a folder made here is deleted; one named with --data-dir stays as the run left it. The
    // report below needs nothing from it, since the trace lines are held in the result.
    if (ownDir) fs::remove_all(options.dataDir);
    for (const std::string& problem : result.problems) std::fprintf(stderr, "escape: %s\n", problem.c_str());

    const AutoplayReport report = ReadAutoplayTrace(result.trace, last);
    for (const AutoplayLevel& level : report.levels) {
        // An unfinished level has no completion time, so the end of the run stands in for it:
        // started at 40 s in a run that ended at 100 s, it took 60 s.
        const double took = (level.completed ? level.completedAt : result.gameTime) - level.startedAt;
        std::printf("level %2d: %s, route %.1f m in %.1f s (started at %.1f s)\n", level.level,
                    level.completed ? "completed" : "FAILED", level.routeLength, took, level.startedAt);
        if (!level.completed)
            for (const std::string& why : level.why) std::printf("          %s\n", why.c_str());
    }
    // When no level ever started, the report holds no failed level (-1), which would read as
    // success, so the first level asked for is blamed instead.
    const int failed = report.levels.empty() ? first : report.failedLevel;
    std::printf("autoplay: %d of %d levels completed, %d failed; %.1f s simulated in %.2f s of wall time (%.0fx)\n",
                report.completed, last - first + 1, failed >= 0 ? 1 : 0, result.realTime, wall,
                wall > 0 ? result.realTime / wall : 0.0);
    if (failed >= 0) {
        std::fprintf(stderr, "escape: autoplay could not finish level %d\n", failed);
        return 1;
    }
    return result.exitCode;
}
