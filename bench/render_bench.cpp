// The frame time of drawing the busiest shipped level (level 6: the most renderers of its own, with
// its enemies) at 1280x720 with this machine's OpenGL, offscreen. The level is reached through the
// launch and the menu as a player would; each iteration draws one whole frame and waits for the GPU
// (here the software renderer) to finish it. Target: 16 ms.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "app/ScreenshotRun.h"
#include "engine/content/ContentPaths.h"
#include "engine/loop/Engine.h"
#include "engine/render/GlRenderer.h"

namespace {
const char* kToLevelSix = R"({"actions": [
  {"do": "pref", "key": "CurrentLevel", "value": 6},
  {"do": "wait_ad", "timeout": 5}, {"do": "ad_close"},
  {"do": "wait_scene", "scene": "MainMenu", "timeout": 30},
  {"wait": 1, "do": "press", "target": "Canvas/MainMenu/PlayBtn"},
  {"do": "wait_ad", "timeout": 2}, {"do": "ad_close"},
  {"do": "wait_scene", "scene": "GamePlay", "timeout": 30},
  {"do": "wait_active", "target": "Player", "timeout": 15},
  {"wait": 1, "do": "quit"}]})";

void BM_BusiestLevelFrame(benchmark::State& state) {
    ScreenshotOptions options;
    options.run.contentRoot = ContentPaths::Root();
    options.run.seconds = 60;
    options.run.script = nlohmann::json::parse(kToLevelSix);
    options.run.log = [](const LogEntry&) {};
    options.run.finish = [&state](Engine& engine) {
        GlRenderer* renderer = engine.GetSystem<GlRenderer>();
        for (auto _ : state) {
            renderer->Draw(engine);
            glFinish();
        }
    };
    const ScreenshotResult result = TakeScreenshot(options);
    if (!result.error.empty() || result.run.exitCode != 0) state.SkipWithError("the level could not be reached and drawn");
}
BENCHMARK(BM_BusiestLevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
