// Clip sampling and skinning on the rig: a vertex lands where the bend puts it, fades mix clips,
// steps hold, and a frame's sampling allocates nothing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "GlbFile.h"
#include "engine/assets/ClipRules.h"
#include "engine/assets/Pose.h"
#include "support/AllocationCounter.h"
#include "support/EngineFixture.h"

namespace {
struct Rig {
    ModelAsset model;
    int bend = -1, sway = -1;
    std::array<glm::mat4, 3> world{};
    std::array<glm::mat4, kMaxJoints> palette{};

    Rig() {
        std::string error;
        model = DecodeModel(FixtureBytes(), error).value();
        bend = model.FindClip("bend");
        sway = model.FindClip("sway");
    }
    // Where a vertex of the column is drawn once skinned with the current node transforms.
    glm::vec3 Skinned(std::size_t vertex) {
        JointPalette(model, 0, world, palette);
        const ModelVertex& v = model.meshes[0].primitives[0].vertices[vertex];
        glm::vec4 p(0);
        for (int c = 0; c < 4; ++c) p += v.weights[c] * (palette[v.joints[c]] * glm::vec4(v.position, 1));
        return glm::vec3(p);
    }
    glm::vec3 SkinnedAt(ClipPlayback playback, std::size_t vertex) {
        SampleNodes(model, playback, nullptr, 0, world);
        return Skinned(vertex);
    }
};

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
    EXPECT_LT(glm::length(actual - expected), 1e-4f)
        << what << ": got (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// The top right vertex (0.1, 2, 0) turned about Tip (0, 1, 0) by `degrees` about +Z.
glm::vec3 TopAfterBend(float degrees) {
    const float a = glm::radians(degrees);
    return {0.1f * std::cos(a) - std::sin(a), 1 + 0.1f * std::sin(a) + std::cos(a), 0};
}
constexpr std::size_t kTopRight = 5;
}  // namespace

TEST(Pose, SkinnedVertexFollowsTheBendOverTime) {
    Rig rig;
    const struct {
        float time;
        bool loop;
        float degrees;
    } cases[] = {{0, true, 0}, {0.5f, true, 45}, {1, false, 90}, {1.25f, true, 22.5f}, {3, false, 90}, {-0.5f, true, 45}};
    for (const auto& c : cases)
        ExpectNear(rig.SkinnedAt({rig.bend, c.time, 1, c.loop}, kTopRight), TopAfterBend(c.degrees),
                   ("bend at " + std::to_string(c.time)).c_str());
    // The middle ring is half on each joint: halfway between (0.1, 1) kept and (0, 1.1) turned.
    ExpectNear(rig.SkinnedAt({rig.bend, 1, 1, false}, 3), glm::vec3(0.05f, 1.05f, 0), "middle at 90 degrees");
    ExpectNear(rig.SkinnedAt({rig.bend, 1, 1, false}, 1), glm::vec3(0.1f, 0, 0), "bottom");
    ExpectNear(rig.SkinnedAt({-1, 0, 1, true}, kTopRight), glm::vec3(0.1f, 2, 0), "rest pose");
}

TEST(Pose, CrossFadeMixesClipsStepHoldsSplineCurves) {
    Rig rig;
    // Halfway from rest to the bend at 45 degrees is the bend at 22.5 degrees.
    const ClipPlayback bendHalf{rig.bend, 0.5f};
    SampleNodes(rig.model, {-1}, &bendHalf, 0.5f, rig.world);
    ExpectNear(rig.Skinned(kTopRight), TopAfterBend(22.5f), "half faded");
    SampleNodes(rig.model, {-1}, &bendHalf, 1, rig.world);
    ExpectNear(rig.Skinned(kTopRight), TopAfterBend(45), "fully faded");
    // Rise is a cubic spline: out-tangent 1 m/s at its first key, so a quarter in it is above the
    // straight line's 0.25 m; halfway it is at 0.5 + 1/8 m.
    const ClipPlayback rise{rig.model.FindClip("rise"), 0.25f, 1, false};
    EXPECT_NEAR(rig.SkinnedAt(rise, 0).y, 0.296875f, 1e-5f);
    EXPECT_NEAR(rig.SkinnedAt({rise.clip, 0.5f, 1, false}, 0).y, 0.625f, 1e-5f);
    EXPECT_NEAR(rig.SkinnedAt({rise.clip, 1, 1, false}, 0).y, 1.0f, 1e-5f);
    // Sway steps Root along +X at 0.5 s and holds there.
    EXPECT_FLOAT_EQ((rig.SkinnedAt({rig.sway, 0.49f}, 0)).x, -0.1f);
    EXPECT_FLOAT_EQ((rig.SkinnedAt({rig.sway, 0.5f}, 0)).x, 0.4f);
    EXPECT_FLOAT_EQ((rig.SkinnedAt({rig.sway, 1.9f}, 0)).x, 0.4f);
}

TEST(Pose, ClipBlendFadesInTheNewClipOnly) {
    Rig rig;
    ClipBlend blend;
    blend.Play(rig.bend, 0, 1, false);
    blend.Advance(0.5f);
    blend.Play(rig.bend, 0.2f, 2, false);  // already playing: keeps its time, takes the new speed
    EXPECT_FLOAT_EQ(blend.current.time, 0.5f);
    EXPECT_FLOAT_EQ(blend.blend(), 1.0f);
    blend.Play(rig.sway, 0.5f, 1, true);
    blend.Advance(0.25f);
    EXPECT_FLOAT_EQ(blend.blend(), 0.5f);
    EXPECT_FLOAT_EQ(blend.previous.time, 1.0f);  // the old clip runs on (at speed 2) while it fades out
    blend.Advance(1);
    EXPECT_FLOAT_EQ(blend.blend(), 1.0f);
    // A rule plays its clip at its own speed times the animator's; a clip the model lacks changes nothing.
    PlayRule(blend, rig.model, {.clip = "bend", .fade = 0.1f, .speed = 0.5f, .loop = false}, 3);
    EXPECT_EQ(blend.current.clip, rig.bend);
    EXPECT_FLOAT_EQ(blend.current.speed, 1.5f);
    EXPECT_FALSE(blend.current.loop);
    PlayRule(blend, rig.model, {.clip = "dance"}, 1);
    EXPECT_EQ(blend.current.clip, rig.bend);
}

TEST(Pose, SamplingAFrameAllocatesNothing) {
    SKIP_WITHOUT_ALLOCATION_COUNTER();
    Rig rig;
    ClipBlend blend;
    blend.Play(rig.bend, 0.3f, 1, true);
    blend.Play(rig.sway, 0.3f, 1, true);
    AllocationCounter::Start();
    for (int frame = 0; frame < 100; ++frame) {
        blend.Advance(1.0f / 60);
        blend.Sample(rig.model, rig.world);
        JointPalette(rig.model, 0, rig.world, rig.palette);
    }
    EXPECT_EQ(AllocationCounter::Stop(), 0);
}

TEST_F(EngineFixture, ClipRulesPickTheFirstThatHolds) {
    Animator& animator = Add<Animator>(Object("Nun"));
    animator.boolParameters = {"Sit", "Alert"};
    animator.floatParameters = {"Speed"};
    animator.Awake();
    const std::vector<AnimationRule> rules = {
        {.clip = "sit", .when = "Sit"},
        {.clip = "run", .above = 2, .param = "Speed"},
        {.clip = "walk", .above = 0.1f, .param = "Speed"},
        {.clip = "attack", .when = "Alert", .above = 0.1f, .param = "Speed"},
        {.clip = "ghost", .when = "Speed"},  // a float named as a bool never holds
        {.clip = "idle"},
    };
    const struct {
        bool sit, alert;
        float speed;
        const char* clip;
    } cases[] = {{false, false, 0, "idle"},    {true, false, 5, "sit"},      {false, false, 3, "run"},
                 {false, false, 0.5f, "walk"}, {false, true, 0.05f, "idle"}, {false, false, 2, "walk"}};
    for (const auto& c : cases) {
        animator.SetBool("Sit", c.sit);
        animator.SetBool("Alert", c.alert);
        animator.SetFloat("Speed", c.speed);
        const int picked = PickClipRule(rules, animator);
        ASSERT_GE(picked, 0);
        EXPECT_EQ(rules[static_cast<std::size_t>(picked)].clip, c.clip) << c.sit << c.alert << c.speed;
    }
    EXPECT_EQ(PickClipRule(std::span(rules).first(1), animator), -1);
    EXPECT_TRUE(Messages(LogLevel::Warning).empty());
}
