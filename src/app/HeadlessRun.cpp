/*
 * Builds a game without a window, steps it frame by frame and reports what happened. The trace is
 * added first because the service hooks, the driver and the game's actions are handed it, and the
 * script is loaded once the actions are registered. Then the prepare hook runs, the first scene
 * opens and frames follow until a stop condition holds. The results are copied out before the
 * local Game is destroyed.
 */
#include "app/HeadlessRun.h"

#include "app/GameActions.h"
#include "app/GameSetup.h"
#include "app/InputRecording.h"
#include "engine/driver/DriverScript.h"
#include "engine/driver/Trace.h"

HeadlessRunResult RunHeadless(const HeadlessRunOptions& options) {
    HeadlessRunResult result;
    EngineOptions engineOptions;
    engineOptions.headless = true;
    engineOptions.seed = options.seed;
    engineOptions.dataDir = options.dataDir;
    engineOptions.logSink = options.log;
    Game game = MakeGame(engineOptions, options.contentRoot);
    Engine& engine = *game.engine;
    Trace& trace = engine.AddSystem(std::make_unique<Trace>(engine, options.tracePath));
    if (!trace.ok()) {
        result.exitCode = 2;
        result.problems.push_back("cannot write the trace to '" + options.tracePath + "'");
        return result;
    }
    TraceGameServices(engine, trace);
    HeadlessDriver& driver = engine.AddSystem(std::make_unique<HeadlessDriver>(&trace));
    RegisterCoreActions(driver);
    RegisterGameActions(driver, trace);
    RegisterInputReplay(driver);
    if (!options.script.is_null()) result.problems = driver.Load(options.script, options.scriptName);
    if (!result.problems.empty()) {
        result.exitCode = 2;
        return result;
    }
    if (options.prepare) options.prepare(engine);
    if (!engine.LoadSceneImmediately("Loading")) {
        result.exitCode = 1;
        result.trace = trace.lines();
        return result;
    }
    // Game time stops while the game is paused: real time bounds the run as well.
    const bool scripted = !options.script.is_null();
    // With seconds at 30 the run ends at 30 s of game time or at 30 * 4 + 120 = 240 s of real
    // time, whichever comes first. With 0 and a script, 1e9 leaves the end to the script or to the
    // 3600 s real limit.
    const double gameSeconds = options.seconds > 0 ? options.seconds : (scripted ? 1e9 : 60.0);
    const double realLimit = options.seconds > 0 ? options.seconds * 4 + 120 : 3600;
    while (!engine.quitRequested && engine.gameTime() < gameSeconds && engine.realTime() < realLimit) engine.RunFrame();
    if (options.finish) options.finish(engine);
    result.exitCode = driver.failed() ? 1 : 0;
    result.trace = trace.lines();
    result.frames = engine.frameCount();
    result.gameTime = engine.gameTime();
    result.realTime = engine.realTime();
    return result;
}
