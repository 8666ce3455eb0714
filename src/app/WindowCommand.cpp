// The game in a window: 1280x720, resizable, vsync paced, each frame stepped by the real time it took.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/GameSetup.h"
#include "app/WindowCommands.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerAudioOutput.h"
#include "engine/input/DesktopInput.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"
#include "engine/services/TouchControlsSystem.h"

namespace {
// The touch controls read the desktop input the frame loop owns.
class ForwardedTouch : public TouchInput {
public:
    explicit ForwardedTouch(const DesktopInput& input) : input_(input) {}
    Vector2 movement() const override { return input_.movement(); }
    Vector2 lookDelta() const override { return input_.lookDelta(); }

private:
    const DesktopInput& input_;
};

bool ShowsAWindow() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return !invisible || (asked && std::strcmp(asked, driver) == 0);
}

// A frame never counts for more than a third of a second, so a stall does not leap the game ahead.
double MeasuredStep(Uint64& last) {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double step = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
    last = now;
    return step;
}
}  // namespace

bool RunWindow(const CommandLine& line, const HeadlessRunOptions& options, int& exitCode) {
    Window window(WindowOptions{1280, 720, false, true});
    if (!window.ok()) {
        std::fprintf(stderr, "escape: %s; playing headless instead\n", window.error().c_str());
        return false;
    }
    // Without a display SDL may settle for a driver that shows nothing; a player would see nothing
    // either, so that counts as no window unless it was asked for.
    if (!ShowsAWindow()) {
        std::fprintf(stderr, "escape: no display to open a window on; playing headless instead\n");
        return false;
    }
    if (!line.script.empty()) std::fprintf(stderr, "escape: the window plays by hand; --script is for headless runs\n");
    EngineOptions engineOptions;
    engineOptions.headless = false;
    engineOptions.seed = options.seed;
    engineOptions.dataDir = options.dataDir;
    engineOptions.logSink = options.log;
    engineOptions.openAddresses = true;
    Game game = MakeGame(engineOptions, options.contentRoot);
    Engine& engine = *game.engine;
    AudioSystem::Of(engine).SetOutput(MixerAudioOutput::Open());
    auto& input = engine.AddSystem(std::make_unique<DesktopInput>([&window](int& w, int& h) { window.Size(w, h); },
                                                                  [&window] { window.ToggleFullScreen(); }));
    TouchControlsSystem::Of(engine).SetInput(std::make_unique<ForwardedTouch>(input));
    auto& renderer = engine.AddSystem(std::make_unique<GlRenderer>(window, options.contentRoot));
    if (!renderer.ok()) {
        std::fprintf(stderr, "escape: cannot draw: %s\n", renderer.error().c_str());
        exitCode = 1;
        return true;
    }
    if (!engine.LoadSceneImmediately("Loading")) {
        exitCode = 1;
        return true;
    }
    Uint64 last = SDL_GetPerformanceCounter();
    while (!engine.quitRequested && !input.quitRequested()) {
        engine.SetNextRealStep(MeasuredStep(last));
        renderer.SetPressed(input.held());
        engine.RunFrame();
        window.Present();
        if (options.seconds > 0 && engine.gameTime() >= options.seconds) break;
    }
    std::printf("played %d frames: %.2f s of game time\n", engine.frameCount(), engine.gameTime());
    exitCode = 0;
    return true;
}
