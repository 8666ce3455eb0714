// The game in a window, sized, synced and paced as the player's settings say (1280x720 with vsync and a
// cap of 60 frames a second at first), each frame stepped by the real time it took.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/GameSetup.h"
#include "app/InputRecording.h"
#include "app/WindowCommands.h"
#include "app/WindowFit.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerAudioOutput.h"
#include "engine/input/DesktopInput.h"
#include "engine/input/ForwardedTouch.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"
#include "engine/services/TouchControlsSystem.h"
#include "engine/settings/FramePacer.h"
#include "engine/settings/SettingsSystem.h"

namespace {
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

// Display settings reach the window; the pacer keeps the cap when vsync does not.
void ApplyDisplay(Window& window, FramePacer& pacer, const GameSettings& settings) {
    SDL_Window* handle = window.handle();
    SDL_SetWindowFullscreen(handle, settings.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    const int display = SDL_GetWindowDisplayIndex(handle);
    if (!settings.fullScreen) {
        SDL_Rect usable{};
        if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = {};
        const WindowSize size = FitWindow({settings.windowWidth, settings.windowHeight}, {usable.w, usable.h});
        SDL_SetWindowSize(handle, size.width, size.height);
    }
    SDL_GL_SetSwapInterval(settings.vSync ? 1 : 0);
    SDL_DisplayMode mode{};
    const int refresh = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
    pacer.Configure(settings.frameCap, settings.vSync, refresh);
}

// F11 flips the saved setting, so the choice lasts and the settings menu shows it.
void FlipFullScreen() {
    GameSettings settings = GameSettings::Load();
    settings.fullScreen = !settings.fullScreen;
    settings.Save();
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
    auto& input = engine.AddSystem(
        std::make_unique<DesktopInput>([&window](int& w, int& h) { window.Size(w, h); }, [] { FlipFullScreen(); }));
    FramePacer pacer;
    SettingsSystem::Install(engine).onChange = [&window, &pacer](const GameSettings& settings) {
        ApplyDisplay(window, pacer, settings);
    };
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
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // A recording steps each frame as a headless run does, so its replay meets each event in the same frame.
    InputRecorder recorder;
    const bool recording = !line.record.empty();
    if (recording) {
        int width = 0, height = 0;
        window.Size(width, height);
        recorder.Start(engine, width, height);
        input.onEvent = [&recorder](Engine& e, const SDL_Event& event) { recorder.Event(e, event); };
    }
    Uint64 last = SDL_GetPerformanceCounter();
    bool captured = false;
    while (!engine.quitRequested && !input.quitRequested()) {
        const double measured = MeasuredStep(last);
        engine.SetNextRealStep(recording ? engine.options().fixedRealStep : measured);
        if (recording) {
            int width = 0, height = 0;
            window.Size(width, height);
            recorder.Size(engine, width, height);
        }
        renderer.SetPressed(input.held());
        engine.RunFrame();
        if (input.captured() != captured) {
            captured = input.captured();
            SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
        }
        window.Present();
        pacer.EndFrame();
        if (options.seconds > 0 && engine.gameTime() >= options.seconds) break;
    }
    std::printf("played %d frames: %.2f s of game time\n", engine.frameCount(), engine.gameTime());
    if (recording) {
        std::string error;
        if (!recorder.Write(line.record, error)) {
            std::fprintf(stderr, "escape: %s\n", error.c_str());
            exitCode = 1;
            return true;
        }
        std::printf("recorded the input into %s\n", line.record.c_str());
    }
    exitCode = 0;
    return true;
}
