// Pictures of the shipped game drawn offscreen, taken by the scripts the README's screenshots use,
// each checked where the content fixes what the player sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "app/ScreenshotRun.h"
#include "engine/content/ContentPaths.h"
#include "engine/render/Window.h"
#include "support/GlDriverKept.h"

namespace {
struct Region {
    const char* what;
    int x, y, w, h;
};

// The region's mean colour is within `tolerance` of the colour (0-255 per channel) on every channel.
struct MeanCheck {
    Region region;
    int r, g, b;
    int tolerance;
};

// A text is drawn there: its brightest pixel stands out of its dark background.
struct TextCheck {
    Region region;
    int atLeast;
};

struct ShotCase {
    const char* name;
    const char* script;
    std::vector<MeanCheck> means;
    std::vector<TextCheck> texts;
    bool worldDrawn;  // the 3D view shows shapes, not only the background
};

void PrintTo(const ShotCase& shot, std::ostream* out) { *out << shot.name; }

void Mean(const Picture& picture, const Region& region, int& r, int& g, int& b) {
    long sum[3] = {0, 0, 0};
    for (int y = region.y; y < region.y + region.h; ++y)
        for (int x = region.x; x < region.x + region.w; ++x) {
            int c[3];
            picture.At(x, y, c[0], c[1], c[2]);
            for (int i = 0; i < 3; ++i) sum[i] += c[i];
        }
    const long count = static_cast<long>(region.w) * region.h;
    r = static_cast<int>(sum[0] / count);
    g = static_cast<int>(sum[1] / count);
    b = static_cast<int>(sum[2] / count);
}

int Brightest(const Picture& picture, const Region& region) {
    int best = 0;
    for (int y = region.y; y < region.y + region.h; ++y)
        for (int x = region.x; x < region.x + region.w; ++x) {
            int r, g, b;
            picture.At(x, y, r, g, b);
            best = std::max({best, r, g, b});
        }
    return best;
}

nlohmann::json Script(const std::string& name) {
    std::ifstream in(std::string(ESCAPE_SCREENSHOT_SCRIPTS) + "/" + name);
    return nlohmann::json::parse(in);
}

// Loading: 1280x720 canvas drawn 1:1. Bar 800x24 centred 250 below the middle; the GamePlay HUD's
// 1920x1080 canvas is drawn at two thirds.
const std::vector<ShotCase> kShots = {
    {"LoadingBarFillsFromTheLeft", "loading.json",
     {{{"bar fill", 250, 604, 40, 12}, 158, 13, 13, 6},
      {{"bar track beyond the fill", 1000, 604, 30, 12}, 46, 46, 51, 6},
      {{"panel", 60, 300, 80, 80}, 10, 10, 15, 4}},
     {{{"title", 500, 120, 280, 80}, 180}, {{"percentage", 590, 545, 100, 45}, 180}},
     false},
    {"MainMenuShowsItsPlayButton", "menu.json",
     {{{"play button", 215, 545, 40, 20}, 82, 15, 15, 6}},
     {{{"play label", 300, 565, 120, 50}, 200}},
     false},
    {"LevelZeroAfterItsCinematicShowsTheObjective", "level.json",
     {{{"objective panel", 20, 62, 25, 12}, 17, 12, 12, 5}},
     {{{"objective text", 80, 80, 320, 25}, 150}},
     true},
    {"LevelFailedPanelSitsInTheMiddle", "failed.json",
     {{{"failed panel", 420, 230, 60, 40}, 18, 15, 18, 4}, {{"restart button", 560, 365, 12, 12}, 41, 31, 28, 5}},
     {{{"restart label", 590, 372, 100, 30}, 150}, {{"home label", 590, 445, 100, 30}, 150}},
     false},
};

class ScreenshotTest : public ::testing::TestWithParam<ShotCase> {};

TEST_P(ScreenshotTest, DrawsWhatTheContentPlaces) {
    const ShotCase& shot = GetParam();
    ScreenshotOptions options;
    options.run.contentRoot = ContentPaths::Root();
    options.run.seconds = 60;  // an upper bound: each script quits when its picture is ready
    options.run.script = Script(shot.script);
    options.run.log = [](const LogEntry&) {};
    const ScreenshotResult result = TakeScreenshot(options);
    ASSERT_EQ(result.error, "");
    ASSERT_EQ(result.run.exitCode, 0) << (result.run.problems.empty() ? "" : result.run.problems.front());
    ASSERT_EQ(result.picture.width, 1280);
    ASSERT_EQ(result.picture.height, 720);
    for (const MeanCheck& check : shot.means) {
        int r, g, b;
        Mean(result.picture, check.region, r, g, b);
        EXPECT_NEAR(r, check.r, check.tolerance) << check.region.what;
        EXPECT_NEAR(g, check.g, check.tolerance) << check.region.what;
        EXPECT_NEAR(b, check.b, check.tolerance) << check.region.what;
    }
    for (const TextCheck& check : shot.texts)
        EXPECT_GE(Brightest(result.picture, check.region), check.atLeast) << check.region.what;
    if (shot.worldDrawn) {
        const Region view{"3D view", 0, 150, 1280, 570};
        EXPECT_GE(Brightest(result.picture, view), 60) << "the lantern lights nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ScreenshotTest, ::testing::ValuesIn(kShots),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
