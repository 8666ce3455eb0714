// Runs the game from "Loading": in a window unless --headless is given or no window can open, drawn
// into a screenshot with --screenshot; headless for --seconds of game time or until the script quits,
// writing the trace when asked.
#include <cstdio>
#include <fstream>

#include "app/Commands.h"
#include "app/HeadlessRun.h"
#include "app/TraceSummary.h"
#include "app/WindowCommands.h"
#include "engine/content/ContentPaths.h"

namespace {
const char* LevelWord(LogLevel level) {
    return level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "log";
}

bool LoadScript(const std::string& path, nlohmann::json& out) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "escape: cannot read script '%s'\n", path.c_str());
        return false;
    }
    out = nlohmann::json::parse(in, nullptr, false);
    if (out.is_discarded()) {
        std::fprintf(stderr, "escape: script '%s' is not valid JSON\n", path.c_str());
        return false;
    }
    return true;
}
}  // namespace

int RunGame(const CommandLine& line) {
    HeadlessRunOptions options;
    options.contentRoot = line.contentDir.empty() ? ContentPaths::Root() : line.contentDir;
    options.dataDir = ResolveDataDir(line);
    options.seed = line.seed;
    options.seconds = line.seconds;
    options.tracePath = line.trace;
    // With a summary the log's warnings and errors appear in it; otherwise the log is echoed as it comes.
    if (!line.summary)
        options.log = [](const LogEntry& entry) {
            std::printf("[%7.2f] %-7s %s\n", entry.gameTime, LevelWord(entry.level), entry.text.c_str());
        };
    else options.log = [](const LogEntry&) {};
    if (!line.script.empty() && !LoadScript(line.script, options.script)) return 2;
    if (!line.script.empty()) options.scriptName = line.script;
    if (!line.screenshot.empty()) return RunScreenshot(line, options);
    if (!line.headless) {
        int exitCode = 0;
        if (RunWindow(line, options, exitCode)) return exitCode;
    }
    const HeadlessRunResult result = RunHeadless(options);
    for (const std::string& problem : result.problems) std::fprintf(stderr, "escape: %s\n", problem.c_str());
    if (line.summary) std::printf("%s", SummarizeTrace(result.trace).c_str());
    std::printf("ran %d frames: %.2f s of game time, %.2f s of real time\n", result.frames, result.gameTime,
                result.realTime);
    return result.exitCode;
}
