// The components that shape the picture load from scene files without any GL: lights, the level's
// air, the torch, cameras, particles, clip rules and the renderer's material fields.
#include "support/EngineFixture.h"
#include "support/SceneFiles.h"

#include "engine/services/ServiceComponents.h"
#include "platform/AnimationClips.h"
#include "platform/Camera.h"
#include "platform/Environment.h"
#include "platform/Flashlight.h"
#include "platform/Light.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleEmitter.h"

namespace {
// Loads scene text through the real loader into the headless engine and hands each test the
// component that came out. No window or renderer is made, so the checks read component state, not
// pictures.
class LookComponentsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        files = std::make_unique<SceneFiles>(*engine);
        // Done before a test calls Load, because the loader looks up type names such as Light in
        // this registry.
        RegisterServiceComponents(files->registry);
    }
    std::vector<std::string> Load(const std::string& text) { return files->Load("Loading", text); }
    // Both the object and the component are dereferenced unchecked, so tests first assert that
    // loading gave no problems. A child is reached by a path with slashes, as in Player/PlayerCam.
    template <class T>
    T& Get(const char* path) {
        return *engine->Find(path)->GetComponent<T>();
    }
    std::unique_ptr<SceneFiles> files;
};

// Some objects set a field that others leave out, which tells a value read from the text apart
// from a default. A few values lie out of range to show how they are corrected.
TEST_F(LookComponentsTest, SceneFieldsReachTheComponentsAndDefaultsFillTheRest) {
    const auto problems = Load(R"({"objects": [
        {"name": "Wall", "components": [{"type": "MeshRenderer", "fields": {"mesh": "wall_doorway:Frame",
            "mainTexture": "plaster", "normalMap": "plaster_n", "roughness": 1.5, "tiling": [4, 3, 0]}}]},
        {"name": "Step", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Quad", "mainTexture": "footprint",
            "transparent": true, "castShadows": false}}]},
        {"name": "Candle", "components": [{"type": "Light", "fields": {"kind": "Point", "color": [1, 0.6, 0.3, 1],
            "range": 4, "flicker": 3}},
            {"type": "ParticleEmitter", "fields": {"kind": "Smoke", "rate": 12, "lifetime": 2, "size": 0.4, "radius": 0.1}}]},
        {"name": "Lamp", "components": [{"type": "Light", "fields": {"kind": "Spot", "spotAngle": 60, "intensity": 2}}]},
        {"name": "Ward", "components": [{"type": "Environment", "fields": {"ambient": [0.1, 0.12, 0.14, 1],
            "fogColor": [0.05, 0.06, 0.07, 1], "fogStart": 12, "fogEnd": 5, "exposure": 1.2}}]},
        {"name": "Player", "children": [{"name": "PlayerCam", "components": [{"type": "Camera"}, {"type": "Flashlight"}]}]},
        {"name": "Rig", "components": [{"type": "Camera", "fields": {"depth": 1, "fieldOfView": 40, "near": 0, "far": 80}}]},
        {"name": "Nun", "components": [{"type": "AnimationClips", "fields": {"rules": [
            {"clip": "attack", "when": "Attack", "fade": 0.1, "loop": false},
            {"clip": "run", "param": "Speed", "above": 2.5, "speed": 1.2},
            {"clip": "idle"}]}}]}
    ]})");
    // The message is built only when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(problems.empty()) << problems.front();

    const MeshRenderer& wall = Get<MeshRenderer>("Wall");
    EXPECT_EQ(wall.mesh, "wall_doorway:Frame");
    EXPECT_EQ(wall.material().mainTexture().name(), "plaster");
    EXPECT_EQ(wall.material().normalMap().name(), "plaster_n");
    EXPECT_EQ(wall.material().roughness(), 1);  // held within 0..1
    EXPECT_EQ(wall.material().tiling(), (Vector3{4, 3, 0}));
    EXPECT_TRUE(wall.castShadows);
    EXPECT_FALSE(wall.transparent);
    const MeshRenderer& step = Get<MeshRenderer>("Step");
    EXPECT_TRUE(step.transparent);
    EXPECT_FALSE(step.castShadows);
    // Step gives no roughness, so this is the default. The f suffix matters: 0.8 as a double
    // differs from the nearest float, and the exact comparison would fail.
    EXPECT_EQ(step.material().roughness(), 0.8f);
    EXPECT_EQ(step.material().tiling(), (Vector3{1, 1, 0}));

    const Light& candle = Get<Light>("Candle");
    EXPECT_EQ(candle.kind, LightKind::Point);
    EXPECT_EQ(candle.range, 4);
    EXPECT_EQ(candle.flicker, 1);  // held within 0..1
    EXPECT_EQ(candle.intensity, 1);
    const Light& lamp = Get<Light>("Lamp");
    EXPECT_EQ(lamp.kind, LightKind::Spot);
    EXPECT_EQ(lamp.spotAngle, 60);
    EXPECT_EQ(lamp.range, 6);

    const ParticleEmitter& smoke = Get<ParticleEmitter>("Candle");
    EXPECT_EQ(smoke.kind, ParticleKind::Smoke);
    EXPECT_EQ(smoke.rate, 12);
    EXPECT_EQ(smoke.radius, 0.1f);

    const Environment& ward = Get<Environment>("Ward");
    EXPECT_EQ(ward.ambient, (Color{0.1f, 0.12f, 0.14f, 1}));
    // The start stays at 12 although the text puts the end at 5, so the correction has to move the
    // end. Only the resulting order is checked, not the new distance.
    EXPECT_EQ(ward.fogStart, 12);
    EXPECT_GT(ward.fogEnd, ward.fogStart);  // an inverted fog range is repaired, not divided by

    const Camera& player = Get<Camera>("Player/PlayerCam");
    EXPECT_EQ(player.depth, 0);
    EXPECT_EQ(player.fieldOfView, 60);
    const Camera& rig = Get<Camera>("Rig");
    EXPECT_EQ(rig.depth, 1);
    // The text asks for 0, but a perspective projection needs a near plane in front of the eye, so
    // the value must have been raised.
    EXPECT_GT(rig.near, 0);
    EXPECT_EQ(rig.far, 80);

    const auto& rules = Get<AnimationClips>("Nun").rules;
    // Asserted because the indexing below would run past the end of a shorter list. The indexes
    // also rely on the rules keeping their order in the text.
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_EQ(rules[0].when, "Attack");
    EXPECT_FALSE(rules[0].loop);
    EXPECT_EQ(rules[1].param, "Speed");
    EXPECT_EQ(rules[1].above, 2.5f);
    EXPECT_EQ(rules[1].speed, 1.2f);
    EXPECT_TRUE(rules[2].when.empty() && rules[2].param.empty());
    EXPECT_TRUE(rules[2].loop);
}

TEST_F(LookComponentsTest, TorchIsOnAndToggleByNameSwitchesIt) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Cam", "components": [{"type": "Flashlight"}]}]})").empty());
    Flashlight& torch = Get<Flashlight>("Cam");
    EXPECT_TRUE(torch.isOn);
    EXPECT_EQ(torch.range, 12);
    EXPECT_EQ(torch.spotAngle, 35);
    // The method is looked up by its name at run time, so renaming it would still compile and fail
    // only here.
    const MethodInfo* toggle = torch.Type().FindMethod("Toggle");
    ASSERT_NE(toggle, nullptr);
    toggle->invoke(torch, {});
    EXPECT_FALSE(torch.isOn);
    // The second call shows that the method flips the state; one that merely switched the torch
    // off would pass the first check.
    toggle->invoke(torch, {});
    EXPECT_TRUE(torch.isOn);
}

// What the renderer reads without searching: the glow, and a count that says a texture changed.
TEST_F(LookComponentsTest, ScriptMaterialCallsReachWhatTheRendererReads) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Step", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Quad",
        "mainTexture": "footprint", "colors": [{"name": "_EmissionColor", "value": [0.2, 0.4, 0, 1]}]}}]}]})").empty());
    Material& material = Get<MeshRenderer>("Step").material();
    EXPECT_EQ(material.emission(), (Color{0.2f, 0.4f, 0, 1}));
    material.SetColor("_EmissionColor", Color{1, 1, 1, 1});
    EXPECT_EQ(material.emission(), (Color{1, 1, 1, 1}));
    // Only a difference from this earlier count is required, so the size of the step is free to
    // change.
    const unsigned before = material.textureRevision();
    material.SetMainTexture(Texture::Named("footprint_glow"));
    EXPECT_NE(material.textureRevision(), before);
    EXPECT_EQ(material.mainTexture().name(), "footprint_glow");
}

TEST_F(LookComponentsTest, UnknownKindsAreContentErrorsNamingTheField) {
    const auto problems = Load(R"({"objects": [
        {"name": "A", "components": [{"type": "Light", "fields": {"kind": "Sun"}}]},
        {"name": "B", "components": [{"type": "ParticleEmitter", "fields": {"kind": "Rain"}}]}
    ]})");
    // Two problems from two objects show that the first bad value does not stop the second from
    // being read. The texts are searched only for the field's name, so their wording may change.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("kind"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("kind"), std::string::npos) << problems[1];
}
}  // namespace
