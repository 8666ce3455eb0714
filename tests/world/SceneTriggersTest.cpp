/*
 * Exercises scene props on a small stage: a glowing footprint trail, a pulsing lamp, trigger
 * volumes, objects that set their own active state at start, and a swinging door. Each test builds
 * its objects and components first and then calls Begin, because components act on the fields they
 * hold when they start. Time then moves on only through Step and Walk, so expectations are tied to
 * frame counts and not to real time. The last test runs the moving props together and counts
 * allocations.
 */
#include "platform/MeshRenderer.h"
#include "platform/Rigidbody.h"
#include "platform/Text.h"
#include "platform/Mathf.h"
#include "platform/Time.h"
#include "world/EmissionChange.h"
#include "world/FootStepEntity.h"
#include "world/FootStepPath.h"
#include "world/GamePlayStage.h"
#include "support/AllocationCounter.h"
#include "world/PersonalTween.h"
#include "world/setActiveOnAwake.h"
#include "world/toggleFloorLights.h"
#include "world/triggerDialogue.h"

namespace {
const Texture kGlow = Texture::Named("foot_glow");
const Texture kNormal = Texture::Named("foot_normal");
}  // namespace

class SceneTriggersTest : public GamePlayStage {
protected:
    // The indices of the glowing footprints.
    std::vector<int> Glowing(const FootStepPath& path) const {
        std::vector<int> lit;
        // Walks Feets in its own order, so the result is ascending and an index here can be
        // compared with the trail's order.
        for (std::size_t i = 0; i < path.Feets.size(); ++i)
            if (path.Feets[i]->mainMaterial().mainTexture() == kGlow) lit.push_back(static_cast<int>(i));
        return lit;
    }
};

// The trail sits above its footprints, so it starts first: the footprints must have their material already.
TEST_F(SceneTriggersTest, FootprintTrailLightsOneFootprintAfterAnotherInOrder) {
    GameObject& trail = Object("Trail");
    FootStepPath& path = Add<FootStepPath>(trail);
    for (const char* name : {"Left", "Right", "Left2"}) {
        GameObject& foot = Object(name, &trail);
        Add<MeshRenderer>(foot);
        FootStepEntity& entity = Add<FootStepEntity>(foot);
        entity.GlowTexture = kGlow;
        entity.NormalTexture = kNormal;
    }
    Object("Hidden", &trail, false).AddComponent<FootStepEntity>();  // inactive: not part of the trail
    Begin();
    ASSERT_EQ(path.Feets.size(), 3u);
    std::vector<int> order;
    // The first sample is taken before any Step, so it sees the state Begin leaves. Seven samples
    // cover two full rounds of three and the wrap back to 0.
    for (int step = 0; step < 7; ++step) {
        const std::vector<int> lit = Glowing(path);
        // Must stop the test here: with nothing lit, lit[0] below would read an empty vector.
        ASSERT_EQ(lit.size(), 1u);
        order.push_back(lit[0]);
        Step(12);  // SwitchTime 0.2 s
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
    EXPECT_FALSE(Logged("FootStepPath", LogLevel::Error));
}

TEST_F(SceneTriggersTest, ATrailWithoutFootprintsSaysSoAndSchedulesNothing) {
    FootStepPath& path = Add<FootStepPath>(Object("Trail"));
    Begin();
    Step(30);
    EXPECT_TRUE(Logged("FootStepPath Trail has no footprints", LogLevel::Warning));
    EXPECT_FALSE(path.IsInvoking("SwitchFoot"));
    // Content or the driver may still call the step by name: it has nothing to light.
    const MethodInfo* step = path.Type().FindMethod("SwitchFoot");
    ASSERT_NE(step, nullptr);
    step->invoke(path, MethodArgument{});
    // With no footprints there is no index to advance to, so it must stay at 0.
    EXPECT_EQ(path.footStepIndex(), 0);
}

TEST_F(SceneTriggersTest, EmissionPulsesBetweenItsBoundsInGammaSpaceAlphaIncluded) {
    GameObject& lamp = Object("Lamp");
    MeshRenderer& renderer = Add<MeshRenderer>(lamp);
    EmissionChange& emission = Add<EmissionChange>(lamp);
    struct Row { float seconds, linear; };
    // The linear value rises and falls by 0.5 per second between 0.15 and 1.0, turning every 1.7
    // s. At 0.85 s it is 0.15 + 0.425 = 0.575, and 5.1 s is one full 3.4 s cycle plus 1.7 s, so
    // the peak again.
    const Row rows[] = {{0, 0.15f}, {0.85f, 0.575f}, {1.7f, 1.0f}, {2.55f, 0.575f}, {3.4f, 0.15f}, {5.1f, 1.0f}};
    for (const Row& row : rows)
        EXPECT_NEAR(emission.ValueAt(row.seconds), Mathf::LinearToGammaSpace(row.linear), 1e-4) << row.seconds;
    // A literal for the gamma value of 0.15. The loop uses Mathf on the expected side, so an error
    // in that conversion would not show there.
    EXPECT_NEAR(emission.ValueAt(0), 0.4233f, 1e-3);

    Begin();
    Step(17);
    // Read at the current time with no Step in between, so the exact colour comparison below
    // refers to the same instant as the last update.
    const float v = emission.ValueAt(Time::time());
    EXPECT_EQ(renderer.material().GetColor("_EmissionColor"), Color(v, v, v, v));

    emission.maxi = emission.mini;  // equal bounds: a steady glow, not a broken colour
    Step();
    EXPECT_NEAR(renderer.material().GetColor("_EmissionColor").a, Mathf::LinearToGammaSpace(0.15f), 1e-5);
}

TEST_F(SceneTriggersTest, DialogueShowsOnceAndFloorToggleRepeats) {
    GameObject& panel = Object("DialoguePanel", nullptr, false);
    Text& text = Add<Text>(Object("DialogueText"));
    GameObject& dialogueVolume = TriggerVolume("DialogueVolume", "Untagged", {0, 0, 3});
    triggerDialogue& dialogue = Add<triggerDialogue>(dialogueVolume);
    dialogue.dialogue = "Find the key";
    dialogue.DialoguePanel = &panel;
    dialogue.dialogue_text = &text;

    GameObject& floorOn = Object("LitFloor", nullptr, false);
    GameObject& floorOff = Object("DarkFloor");
    GameObject& toggleVolume = TriggerVolume("ToggleVolume", "Untagged", {0, 0, -3});
    toggleFloorLights& toggle = Add<toggleFloorLights>(toggleVolume);
    toggle.floorToActivate = &floorOn;
    toggle.floorToDeactivate = &floorOff;

    // Created inactive so that its position, collider and body are in place before it becomes
    // active, well away from both volumes.
    GameObject& crate = Object("Crate", nullptr, false);  // a moving body, but not the player: ignored by both
    crate.transform().SetPosition({5, 0, 0});
    Add<BoxCollider>(crate).size = {0.5f, 0.5f, 0.5f};
    Add<Rigidbody>(crate).isKinematic = true;
    crate.SetActive(true);
    GameObject& player = PlayerBody({0, 0, 0});
    Begin();
    crate.transform().SetPosition({0, 0, 3});
    Step(3);
    EXPECT_FALSE(panel.activeSelf());

    // Twelve moves of 0.25 take the player from z = 0 to 3, the centre of the dialogue volume.
    Walk(player, {0, 0, 0.25f}, 12);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(text.text(), "Find the key");
    // The volume switches itself off after firing, which is what limits the dialogue to one
    // showing.
    EXPECT_FALSE(dialogueVolume.activeSelf());

    // Twenty-four moves back cover 6 units, from z = 3 to the toggle volume at -3.
    Walk(player, {0, 0, -0.25f}, 24);
    EXPECT_TRUE(floorOn.activeSelf());
    EXPECT_FALSE(floorOff.activeSelf());
    // Puts the floors back by hand, so the final checks can pass only if the second entry switches
    // them again. The player walks out to z = 1 and returns to -3.
    floorOff.SetActive(true);
    floorOn.SetActive(false);
    Walk(player, {0, 0, 0.25f}, 16);
    Walk(player, {0, 0, -0.25f}, 16);
    EXPECT_TRUE(floorOn.activeSelf());
    EXPECT_FALSE(floorOff.activeSelf());
}

TEST_F(SceneTriggersTest, SetActiveOnAwakeActsOnStartNotOnCreation) {
    GameObject& shown = Object("Shown");
    Add<setActiveOnAwake>(shown).active = true;
    GameObject& hidden = Object("Hidden");
    Add<setActiveOnAwake>(hidden).active = false;
    // The flag is already false here, yet the object is still active: adding the component must
    // not apply it.
    EXPECT_TRUE(hidden.activeSelf());
    Begin();
    EXPECT_TRUE(shown.activeSelf());
    EXPECT_FALSE(hidden.activeSelf());
}

TEST_F(SceneTriggersTest, PropsInMotionAllocateNothingPerFrame) {
    SKIP_WITHOUT_ALLOCATION_COUNTER();
    GameObject& trail = Object("Trail");
    // A short interval makes the trail switch many times within the counted frames.
    Add<FootStepPath>(trail).SwitchTime = 0.05f;
    for (const char* name : {"Left", "Right"}) {
        GameObject& foot = Object(name, &trail);
        Add<MeshRenderer>(foot);
        Add<FootStepEntity>(foot).GlowTexture = kGlow;
    }
    GameObject& lamp = Object("Lamp");
    Add<MeshRenderer>(lamp);
    Add<EmissionChange>(lamp);
    GameObject& door = Object("Door");
    PersonalTween& swing = Add<PersonalTween>(door);
    swing.TargetVector = {0, 90, 0};
    swing.Speed = 20;
    swing.SimulateInStart = true;
    Begin();
    // Warm-up frames, kept out of the count so that one-time work at the start does not fail the
    // test.
    Step(10);
    AllocationCounter::Start();
    Step(120);
    EXPECT_EQ(AllocationCounter::Stop(), 0);
    // The door must still be moving, otherwise the zero count would not cover a running tween for
    // the whole stretch.
    EXPECT_TRUE(swing.simulating());
}
