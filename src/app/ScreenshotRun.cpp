#include "app/ScreenshotRun.h"

#include <memory>

#include "engine/loop/Engine.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"

ScreenshotResult TakeScreenshot(const ScreenshotOptions& options) {
    ScreenshotResult result;
    // The window (and its context) outlives the game, whose renderer frees GL objects as it goes.
    std::unique_ptr<Window> window;
    GlRenderer* renderer = nullptr;
    HeadlessRunOptions run = options.run;
    run.prepare = [&](Engine& engine) {
        if (options.run.prepare) options.run.prepare(engine);
        window = std::make_unique<Window>(WindowOptions{options.width, options.height, true, false});
        if (!window->ok()) {
            result.error = window->error();
            return;
        }
        renderer = &engine.AddSystem(std::make_unique<GlRenderer>(*window, options.run.contentRoot));
        if (!renderer->ok()) result.error = renderer->error();
        // Only the kept frame is drawn, so a picture late in the game costs little more than the run.
        renderer->SetDrawEveryFrame(false);
    };
    run.finish = [&](Engine& engine) {
        if (!renderer || !renderer->ok()) return;
        renderer->Draw(engine);
        int width = 0, height = 0;
        window->Size(width, height);
        result.picture = ReadFramebuffer(width, height);
        if (options.run.finish) options.run.finish(engine);
    };
    result.run = RunHeadless(run);
    if (result.error.empty() && result.picture.width == 0 && result.run.exitCode == 0) result.error = "nothing was drawn";
    return result;
}
