#pragma once
// A headless run of the game that is drawn once at the end, in an offscreen window: the screenshot
// command's and the picture tests' way in.
#include <string>

#include "app/HeadlessRun.h"
#include "engine/render/Screenshot.h"

struct ScreenshotOptions {
    HeadlessRunOptions run;  // run.seconds: when the picture is taken, in game seconds
    int width = 1280;
    int height = 720;
};

struct ScreenshotResult {
    HeadlessRunResult run;
    Picture picture;
    std::string error;  // why nothing could be drawn
};

ScreenshotResult TakeScreenshot(const ScreenshotOptions& options);
