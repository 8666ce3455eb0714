// `escape --screenshot FILE --at SECONDS`: the game run headless but drawn, offscreen, into a PNG.
// ESCAPE_SCREENSHOT_SIZE=WxH draws at another size (1280x720 otherwise), to see other screen shapes.
#include <cstdio>
#include <cstdlib>

#include "app/ScratchDataDir.h"
#include "app/ScreenshotRun.h"
#include "app/WindowCommands.h"

int RunScreenshot(const CommandLine& line, const HeadlessRunOptions& options) {
    ScreenshotOptions shot;
    shot.run = options;
    if (const char* size = std::getenv("ESCAPE_SCREENSHOT_SIZE")) {
        int width = 0, height = 0;
        if (std::sscanf(size, "%dx%d", &width, &height) == 2 && width >= 64 && height >= 64 && width <= 7680 &&
            height <= 4320) {
            shot.width = width;
            shot.height = height;
        }
    }
    const ScratchDataDir data(line.dataDir, "screenshot");
    shot.run.dataDir = data.path();
    // A moment's frames are enough for the game to get to the asked time; a script may quit sooner.
    shot.run.seconds = line.at > 0 ? line.at : 1.0 / 60.0;
    const ScreenshotResult result = TakeScreenshot(shot);
    for (const std::string& problem : result.run.problems) std::fprintf(stderr, "escape: %s\n", problem.c_str());
    if (!result.error.empty()) {
        std::fprintf(stderr, "escape: no screenshot: %s\n", result.error.c_str());
        return 1;
    }
    std::string error;
    if (!WritePng(result.picture, line.screenshot, error)) {
        std::fprintf(stderr, "escape: %s\n", error.c_str());
        return 1;
    }
    std::printf("wrote %s (%dx%d) at %.2f s of game time\n", line.screenshot.c_str(), result.picture.width,
                result.picture.height, result.run.gameTime);
    return result.run.exitCode;
}
