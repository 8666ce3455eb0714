// Runs the game from "Loading". Headless (the only mode until the window lands): for --seconds of
// game time or until the script quits, writing the trace when asked.
#include <cstdio>
#include <fstream>

#include "app/Commands.h"
#include "app/GameSetup.h"
#include "engine/content/ContentPaths.h"
#include "engine/driver/DriverScript.h"
#include "engine/driver/Trace.h"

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
    const std::string root = line.contentDir.empty() ? ContentPaths::Root() : line.contentDir;
    if (!std::ifstream(root + "/scenes/Loading.json")) {
        std::printf("escape: no game scenes in %s yet; running the engine demo instead\n", root.c_str());
        return RunDemo(line);
    }
    EngineOptions options;
    options.headless = true;
    options.seed = line.seed;
    options.dataDir = ResolveDataDir(line);
    options.logSink = [](const LogEntry& entry) {
        std::printf("[%6.2f] %-7s %s\n", entry.gameTime, LevelWord(entry.level), entry.text.c_str());
    };
    Game game = MakeGame(options, root);
    Engine& engine = *game.engine;
    Trace& trace = engine.AddSystem(std::make_unique<Trace>(engine, line.trace));
    if (!trace.ok()) {
        std::fprintf(stderr, "escape: cannot write trace '%s'\n", line.trace.c_str());
        return 2;
    }
    HeadlessDriver& driver = engine.AddSystem(std::make_unique<HeadlessDriver>(&trace));
    RegisterCoreActions(driver);
    if (!line.script.empty()) {
        nlohmann::json script;
        if (!LoadScript(line.script, script)) return 2;
        const auto problems = driver.Load(script);
        for (const std::string& problem : problems) std::fprintf(stderr, "%s: %s\n", line.script.c_str(), problem.c_str());
        if (!problems.empty()) return 2;
    }
    if (!engine.LoadSceneImmediately("Loading")) return 1;
    // Game time stops while the game is paused: real time bounds the run as well.
    const double gameSeconds = line.seconds > 0 ? line.seconds : (line.script.empty() ? 60.0 : 1e9);
    const double realLimit = line.seconds > 0 ? line.seconds * 4 + 120 : 3600;
    while (!engine.quitRequested && engine.gameTime() < gameSeconds && engine.realTime() < realLimit) engine.RunFrame();
    std::printf("ran %d frames: %.2f s of game time, %.2f s of real time\n", engine.frameCount(), engine.gameTime(),
                engine.realTime());
    return driver.failed() ? 1 : 0;
}
