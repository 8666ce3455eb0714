// The frame time of drawing at 1280x720 with this machine's OpenGL, offscreen, each iteration one
// whole frame (torch shadow, world, particles, post, interface) waited for until the GPU (here the
// software renderer) has finished it. Target: 16 ms.
//   BusiestLevelFrame/<level>: the busiest shipped levels, reached through the launch and the menu
//     as a player would.
//   ModelWardFrame: a ward built from the shipped models at the art budget's upper end (a 5 x 5 block
//     of 4 m rooms, beds, figures walking, candles with fire), seen down its length.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ScreenshotRun.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentPaths.h"
#include "engine/content/SceneLoader.h"
#include "engine/loop/Engine.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"
#include "engine/services/ServiceComponents.h"

namespace {
// Reaches level `level` through the launch and the menu.
std::string ToLevel(int level) {
    return R"({"actions": [
  {"do": "pref", "key": "CurrentLevel", "value": )" + std::to_string(level) + R"(},
  {"do": "wait_ad", "timeout": 5}, {"do": "ad_close"},
  {"do": "wait_scene", "scene": "MainMenu", "timeout": 30},
  {"wait": 1, "do": "press", "target": "Canvas/MainMenu/PlayBtn"},
  {"do": "wait_ad", "timeout": 2}, {"do": "ad_close"},
  {"do": "wait_scene", "scene": "GamePlay", "timeout": 30},
  {"do": "wait_active", "target": "Player", "timeout": 15},
  {"wait": 1, "do": "quit"}]})";
}

void BM_BusiestLevelFrame(benchmark::State& state) {
    ScreenshotOptions options;
    options.run.contentRoot = ContentPaths::Root();
    options.run.seconds = 60;
    options.run.script = nlohmann::json::parse(ToLevel(static_cast<int>(state.range(0))));
    options.run.log = [](const LogEntry&) {};
    options.run.finish = [&state](Engine& engine) {
        GlRenderer* renderer = engine.GetSystem<GlRenderer>();
        for (auto _ : state) {
            renderer->Draw(engine);
            glFinish();
        }
        state.counters["draws"] = renderer->worldStats().draws;
        state.counters["shadowDraws"] = renderer->worldStats().shadowDraws;
    };
    const ScreenshotResult result = TakeScreenshot(options);
    if (!result.error.empty() || result.run.exitCode != 0) state.SkipWithError("the level could not be reached and drawn");
}
// Levels 0 and 10 place the most renderers and lights; level 6 has its trapped man and enemies.
BENCHMARK(BM_BusiestLevelFrame)->Arg(0)->Arg(6)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

std::string Piece(const std::string& name, const std::string& mesh, float x, float y, float z, float yaw,
                  const std::string& more = "") {
    return "{\"name\": \"" + name + "\", \"position\": [" + std::to_string(x) + ", " + std::to_string(y) + ", " +
           std::to_string(z) + "], \"rotation\": [0, " + std::to_string(yaw) +
           ", 0], \"components\": [{\"type\": \"MeshRenderer\", \"fields\": {\"mesh\": \"" + mesh + "\"}}" + more + "]},\n";
}

std::string WardScene() {
    std::string objects = R"({"name": "Air", "components": [{"type": "Environment", "fields": {"ambient": [0.1, 0.11, 0.12, 1],
        "fogColor": [0.03, 0.035, 0.04, 1], "fogStart": 8, "fogEnd": 26}}]},
        {"name": "Eye", "position": [8, 1.6, 0.5], "components": [{"type": "Camera"}, {"type": "Flashlight"}]},
)";
    int n = 0;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            const float x = static_cast<float>(i) * 4, z = static_cast<float>(j) * 4;
            const std::string id = std::to_string(n++);
            objects += Piece("Floor" + id, "floor", x + 2, 0, z + 2, 0);
            objects += Piece("Ceiling" + id, "ceiling", x + 2, 3, z + 2, 0);
            objects += Piece("WallA" + id, j % 2 ? "wall" : "wall_doorway", x + 2, 0, z, 0);
            objects += Piece("WallB" + id, "wall", x, 0, z + 2, 90);
            objects += Piece("Bed" + id, "bed", x + 1, 0, z + 2.5f, 90);
            objects += Piece("Cabinet" + id, "cabinet", x + 3.4f, 0, z + 3.4f, 180);
            if (n % 3 == 0)
                objects += Piece("Candle" + id, "candle", x + 3.4f, 1.2f, z + 3.4f, 0,
                                 R"(, {"type": "Light", "fields": {"color": [1, 0.6, 0.3, 1], "range": 5, "flicker": 0.3}},
                                 {"type": "ParticleEmitter", "fields": {"kind": "Fire", "rate": 30, "size": 0.1, "radius": 0.03, "lifetime": 0.6}})");
        }
    for (int f = 0; f < 3; ++f)
        objects += Piece("Nun" + std::to_string(f), f % 2 ? "nurse" : "nun", 8.5f + static_cast<float>(f), 0,
                         6 + 3 * static_cast<float>(f), 180,
                         R"(, {"type": "Animator"}, {"type": "AnimationClips", "fields": {"rules": [{"clip": "walk"}]}})");
    objects += R"({"name": "End", "components": []})";
    return "{\"objects\": [" + objects + "]}";
}

void BM_ModelWardFrame(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "escape_bench_ward";
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "Loading.json") << WardScene();
    Window window(WindowOptions{1280, 720, true, false});
    if (!window.ok()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    ComponentRegistry registry;
    RegisterServiceComponents(registry);
    SceneLoader loader(dir.string(), registry);
    {
        Engine engine;
        engine.SetSceneSource(&loader);
        GlRenderer& renderer = engine.AddSystem(std::make_unique<GlRenderer>(window, ContentPaths::Root()));
        renderer.SetDrawEveryFrame(false);
        const auto before = std::chrono::steady_clock::now();
        if (!renderer.ok() || !engine.LoadSceneImmediately("Loading")) {
            state.SkipWithError("the ward could not be built");
            return;
        }
        glFinish();
        // Building the scene includes decoding and uploading every model and texture it names.
        state.counters["load_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
        engine.RunFrames(2);
        for (auto _ : state) {
            engine.RunFrame();
            renderer.Draw(engine);
            glFinish();
        }
        state.counters["draws"] = renderer.worldStats().draws;
        state.counters["shadowDraws"] = renderer.worldStats().shadowDraws;
        state.counters["particles"] = renderer.worldStats().particles;
        state.counters["triangles"] = static_cast<double>(renderer.worldStats().triangles);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ModelWardFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
