// The 3D view drawn offscreen from small scenes: what the torch, a texture and a missing texture do
// to the picture. Skipped, saying why, where no OpenGL context can be made.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "support/AllocationCounter.h"
#include "support/EngineFixture.h"
#include "support/GlDriverKept.h"
#include "support/SceneFiles.h"

#include "engine/content/ContentPaths.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/services/ServiceComponents.h"
#include "platform/Flashlight.h"

namespace {
// The window, the read-back and the sampled patches all use this size, and the pixel thresholds
// below were written against it.
constexpr int kWidth = 320, kHeight = 180;

struct Stats {
    double mean = 0, variance = 0, r = 0, g = 0, b = 0;
};

// Averages the rectangle from (x0, y0), w by h pixels. It must lie inside the picture and hold at
// least one pixel, since the sums are divided by w * h.
Stats Measure(const Picture& picture, int x0, int y0, int w, int h) {
    Stats s;
    double sum2 = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            int r, g, b;
            picture.At(x, y, r, g, b);
            const double v = (r + g + b) / 3.0;
            s.mean += v;
            sum2 += v * v;
            s.r += r;
            s.g += g;
            s.b += b;
        }
    const double n = static_cast<double>(w) * h;
    s.mean /= n;
    // Mean of the squares minus the square of the mean, so the mean must already be divided. Equal
    // parts of 40 and 230 give 27250 - 135 * 135 = 9025, while an even patch gives about 0.
    s.variance = sum2 / n - s.mean * s.mean;
    s.r /= n;
    s.g /= n;
    s.b /= n;
    return s;
}

// A camera with the torch, looking at a wall 3 m ahead in a dim room.
std::string Scene(const std::string& wallFields) {
    // The text of wallFields is spliced in right after the mesh field, so it must begin with a
    // comma, as in: , "mainTexture": "stripes". Fog starts at 20, far behind the wall, and leaves
    // it out of the comparison.
    return R"({"objects": [
        {"name": "Air", "components": [{"type": "Environment", "fields": {"ambient": [0.04, 0.04, 0.05, 1],
            "fogColor": [0, 0, 0, 1], "fogStart": 20, "fogEnd": 40}}]},
        {"name": "Eye", "position": [0, 1.5, 0], "components": [{"type": "Camera"}, {"type": "Flashlight"}]},
        {"name": "Wall", "position": [0, 1.5, 3], "scale": [12, 8, 0.2],
         "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube")" +
           wallFields + R"(}}]}
    ]})";
}

class OffscreenViewTest : public EngineFixture {
protected:
    // Where the renderer reads models and textures: the scratch folder, unless a test uses the game's.
    virtual std::string AssetRoot() { return files->root(); }
    // The order matters: the renderer needs a working window, and AssetRoot() reads the scratch
    // folder owned by files. A skip returns at once, leaving files and renderer null, which
    // TearDown has to cope with.
    void SetUp() override {
        EngineFixture::SetUp();
        window = std::make_unique<Window>(WindowOptions{kWidth, kHeight, true, false});
        if (!window->ok()) GTEST_SKIP() << "no OpenGL context here: " << window->error();
        files = std::make_unique<SceneFiles>(*engine);
        RegisterServiceComponents(files->registry);
        std::filesystem::create_directories(files->root() + "/textures");
        // The engine owns the renderer; the pointer kept here is valid only until the engine is
        // reset.
        renderer = &engine->AddSystem(std::make_unique<GlRenderer>(*window, AssetRoot()));
        ASSERT_TRUE(renderer->ok()) << renderer->error();
        // Drawing is left to the explicit Draw calls, so stepping the engine and drawing can be
        // told apart, which the allocation test depends on.
        renderer->SetDrawEveryFrame(false);
    }
    void TearDown() override {
        if (engine && renderer) engine.reset();  // the renderer's GL objects go while the context lives
        // The scene files keep a reference to the engine and the renderer was given the window, so
        // both go after the engine.
        files.reset();
        window.reset();
    }
    // Uses EXPECT because the ASSERT macros return without a value and do not compile in a
    // function that returns a picture.
    Picture Draw(const std::string& scene) {
        const auto problems = files->Load("Loading", scene);
        EXPECT_TRUE(problems.empty()) << problems.front();
        return DrawAgain();
    }
    // Steps one frame before drawing, so changes made since the last picture, such as a toggled
    // torch, are taken in. The pixels are read straight after the draw, before anything else can
    // replace them.
    Picture DrawAgain() {
        Step();
        renderer->Draw(*engine);
        Picture p = ReadFramebuffer(kWidth, kHeight);
        return p;
    }
    // Stripes 8 pixels wide, light and dark, written as the texture `name`.
    void WriteStripes(const std::string& name) {
        Picture stripes;
        stripes.width = stripes.height = 64;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Columns 0 to 7 give 0 and are dark, 8 to 15 give 1 and are light, so 64 columns
                // hold four pairs of stripes.
                const std::uint8_t v = (x / 8) % 2 ? 230 : 40;
                stripes.rgb.insert(stripes.rgb.end(), {v, v, v});
            }
        std::string error;
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(WritePng(stripes, files->root() + "/textures/" + name + ".png", error)) << error;
    }
    // Covers columns 140 to 179 and rows 75 to 104, around the middle of the view.
    Stats Centre(const Picture& p) { return Measure(p, kWidth / 2 - 20, kHeight / 2 - 15, 40, 30); }
    Stats Corner(const Picture& p) { return Measure(p, 4, 4, 30, 20); }

    std::unique_ptr<Window> window;
    std::unique_ptr<SceneFiles> files;
    GlRenderer* renderer = nullptr;
};

TEST_F(OffscreenViewTest, TorchLightsTheMiddleOfTheViewAndToggleTakesItAway) {
    const Picture lit = Draw(Scene(R"(, "color": [0.8, 0.8, 0.8, 1])"));
    EXPECT_GT(Centre(lit).mean, Corner(lit).mean + 40) << "the torch's cone should light the wall ahead";

    engine->Find("Eye")->GetComponent<Flashlight>()->Type().FindMethod("Toggle")->invoke(
        *engine->Find("Eye")->GetComponent<Flashlight>(), {});
    const Picture dark = DrawAgain();
    // The corner of the lit picture serves as the level of the room without the torch's cone.
    EXPECT_LT(Centre(dark).mean, Corner(lit).mean + 10) << "with the torch off the middle is as dim as the rest";
    EXPECT_LT(Centre(dark).mean, Centre(lit).mean - 40);
}

TEST_F(OffscreenViewTest, ATextureShowsItsPatternWhereAFlatColourIsEven) {
    WriteStripes("stripes");
    const Stats flat = Centre(Draw(Scene(R"(, "color": [0.8, 0.8, 0.8, 1])")));
    const Stats striped = Centre(Draw(Scene(R"(, "mainTexture": "stripes", "tiling": [2, 2, 0])")));
    // The torch's falloff gives even a flat wall some variance, hence the factor. The added 100
    // keeps a nearly even wall from making the test trivial: a flat variance of 50 requires more
    // than 300.
    EXPECT_GT(striped.variance, flat.variance * 4 + 100) << "flat " << flat.variance << ", striped " << striped.variance;
}

TEST_F(OffscreenViewTest, AMissingTextureOrModelShowsTheMagentaChecker) {
    // The second texture does exist and acts as the control: the magenta rule must also say no for
    // an ordinary picture.
    for (const char* fields : {R"(, "mainTexture": "nowhere")", R"(, "mainTexture": "stripes")"}) {
        SCOPED_TRACE(fields);
        const bool missing = std::string(fields).find("nowhere") != std::string::npos;
        if (!missing) WriteStripes("stripes");
        const Stats centre = Centre(Draw(Scene(fields)));
        // Red and blue must both exceed twice the green plus 10. An even grey of 100 fails, as 100
        // is not above 210; the 10 stops near-black pixels from passing.
        const bool magenta = centre.r > centre.g * 2 + 10 && centre.b > centre.g * 2 + 10;
        EXPECT_EQ(magenta, missing) << centre.r << " " << centre.g << " " << centre.b;
    }
    const auto problems = files->Load("Loading", R"({"objects": [
        {"name": "Eye", "position": [0, 1.5, 0], "components": [{"type": "Camera"}, {"type": "Flashlight"}]},
        {"name": "Ghost", "position": [0, 0.6, 2], "scale": [2, 2, 2], "components": [{"type": "MeshRenderer",
            "fields": {"mesh": "no_such_model"}}]}]})");
    // A model that cannot be found is not a loading problem; it shows only once the scene is
    // drawn.
    ASSERT_TRUE(problems.empty()) << problems.front();
    const Stats ghost = Centre(DrawAgain());
    EXPECT_GT(ghost.r, ghost.g * 2 + 10) << "a model that is not there is drawn as the checker";
}
TEST_F(OffscreenViewTest, AWarmFrameAllocatesNothing) {
    SKIP_WITHOUT_ALLOCATION_COUNTER();
    WriteStripes("stripes");
    Draw(R"({"objects": [
        {"name": "Eye", "position": [0, 1.5, 0], "components": [{"type": "Camera"}, {"type": "Flashlight"}]},
        {"name": "Wall", "position": [0, 1.5, 3], "scale": [12, 8, 0.2], "components": [{"type": "MeshRenderer",
            "fields": {"mesh": "Cube", "mainTexture": "stripes", "normalMap": "stripes"}}]},
        {"name": "Step", "position": [0.5, 1, 2.8], "components": [{"type": "MeshRenderer",
            "fields": {"mesh": "Quad", "mainTexture": "stripes", "transparent": true}}]},
        {"name": "Candle", "position": [-1, 1, 2], "components": [{"type": "Light", "fields": {"flicker": 0.5}},
            {"type": "ParticleEmitter", "fields": {"kind": "Fire", "rate": 30}}]},
        {"name": "Lamp", "position": [1, 2.5, 2], "components": [{"type": "Light", "fields": {"kind": "Spot"}},
            {"type": "ParticleEmitter", "fields": {"kind": "Smoke", "rate": 10}}]}
    ]})");
    for (int i = 0; i < 30; ++i) DrawAgain();  // every pool and list at its working size
    // Stepped before counting starts, so only the renderer's own work is measured. DrawAgain would
    // not do here, as it also steps and fills a picture.
    Step();
    AllocationCounter::Start();
    renderer->Draw(*engine);
    EXPECT_EQ(AllocationCounter::Stop(), 0);
    // Without these two checks, a frame that drew nothing would pass as free of allocations.
    EXPECT_GE(renderer->worldStats().draws, 2);
    EXPECT_GT(renderer->worldStats().particles, 0);
}
class ShippedFigureTest : public OffscreenViewTest {
protected:
    // Only models and textures come from the shipped content; scenes are still written to the
    // scratch folder. SetUp runs after construction, so its call reaches this override.
    std::string AssetRoot() override { return ContentPaths::Root(); }
};

// Pixels that differ clearly between two pictures, and the rows they span.
int Changed(const Picture& a, const Picture& b, int& top, int& bottom) {
    int count = 0;
    // Start values outside the picture: if no pixel changed, bottom - top is -181 and cannot pass
    // for a tall figure.
    top = kHeight;
    bottom = -1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            int r0, g0, b0, r1, g1, b1;
            a.At(x, y, r0, g0, b0);
            b.At(x, y, r1, g1, b1);
            // The three channel differences are summed, so 10 in each counts as a change and 9 in
            // each, 27 in total, does not.
            if (std::abs(r0 - r1) + std::abs(g0 - g1) + std::abs(b0 - b1) < 30) continue;
            ++count;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    return count;
}

// Against a glowing wall, the nun stands as a figure of her height (not a checker cube), and her walk
// moves her from one moment to the next: the model, its skin and its clip all reach the screen.
TEST_F(ShippedFigureTest, TheNunStandsTallAndHerWalkMovesHer) {
    // Holds a bare list of objects without the enclosing brackets, so the same room can be drawn
    // empty and then with the nun appended.
    const std::string room = R"({"name": "Air", "components": [{"type": "Environment", "fields": {"ambient": [0.5, 0.5, 0.5, 1]}}]},
        {"name": "Eye", "position": [0, 1.0, -0.4], "components": [{"type": "Camera"}, {"type": "Flashlight"}]},
        {"name": "Back", "position": [0, 1.5, 4], "scale": [12, 8, 0.2], "components": [{"type": "MeshRenderer",
            "fields": {"mesh": "Cube", "colors": [{"name": "_EmissionColor", "value": [0.7, 0.7, 0.7, 1]}]}}]})";
    const Picture empty = Draw("{\"objects\": [" + room + "]}");
    const Picture first = Draw("{\"objects\": [" + room + R"(,
        {"name": "Nun", "position": [0, 0, 2.2], "rotation": [0, 180, 0], "components": [
            {"type": "MeshRenderer", "fields": {"mesh": "nun"}}, {"type": "Animator"},
            {"type": "AnimationClips", "fields": {"rules": [{"clip": "walk"}]}}]}]})");
    int top = 0, bottom = 0;
    // The limit is 320 * 180 / 40 = 1440 pixels. The call also fills top and bottom for the height
    // check below.
    ASSERT_GT(Changed(empty, first, top, bottom), kWidth * kHeight / 40) << "the figure is missing";
    EXPECT_GT(bottom - top, kHeight / 2) << "a standing figure (1.7 m) spans over half the view, a 1 m cube a third";
    const Stats centre = Centre(first);
    EXPECT_FALSE(centre.r > centre.g * 2 + 10 && centre.b > centre.g * 2 + 10) << "the checker stands in for the model";
    // With the step inside DrawAgain, 13 frames lie between the two pictures.
    for (int i = 0; i < 12; ++i) Step();
    EXPECT_GT(Changed(first, DrawAgain(), top, bottom), 200) << "the walk clip does not move the figure";
}
}  // namespace
