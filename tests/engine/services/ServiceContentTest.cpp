// The engine's own components built from a scene file: fields, clips and textures by name, bound
// button handlers, and content values held within their ranges.
#include <filesystem>
#include <fstream>

#include "support/EngineFixture.h"
#include "support/SceneFiles.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/content/SceneLoader.h"
#include "engine/services/ServiceComponents.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/MeshRenderer.h"
#include "platform/UI.h"

namespace {
// Loads scene JSON through SceneFiles and checks the components that come out, from clamped
// numbers to a button wired to a method by name. The fixture registers the engine's service
// components and this test behaviour, writes one sound file and swaps in an audio output that
// records events. Load returns the list of content problems, and an empty list means that none
// were found. Menu only counts calls of Play, so a press through the scene's binding can be
// observed.
class Menu : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type = ComponentType::Of<Menu>("Menu").Method<&Menu::Play>("Play");
        return type;
    }
    int plays = 0;
    void Play() { ++plays; }
};

class ServiceContentTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        files = std::make_unique<SceneFiles>(*engine);
        RegisterServiceComponents(files->registry);
        // Menu belongs to the test, not to the service components, so it is registered separately.
        files->registry.Add(Menu::StaticType());
        const std::string root = files->root();
        std::filesystem::create_directories(root + "/sounds");
        // A valid WAV of 8 samples.
        const unsigned char wav[] = {'R', 'I', 'F', 'F', 52, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                                     1,   0,   1,   0,   0x40, 0x1f, 0, 0, 0x80, 0x3e, 0, 0, 2, 0, 16, 0,
                                     'd', 'a', 't', 'a', 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        // Binary mode keeps the bytes from being changed by newline translation, and the file name
        // without its ending is the clip name the scenes use.
        std::ofstream(root + "/sounds/Theme.wav", std::ios::binary).write(reinterpret_cast<const char*>(wav), sizeof wav);
        AudioSystem& audio = engine->AddSystem(std::make_unique<AudioSystem>(root));
        auto recording = std::make_unique<RecordingAudioOutput>();
        // The pointer is taken before the move empties the owner; it stays usable only while the
        // audio system keeps this output.
        heard = recording.get();
        audio.SetOutput(std::move(recording));
    }
    std::vector<std::string> Load(const std::string& scene) { return files->Load("Loading", scene); }
    std::unique_ptr<SceneFiles> files;
    RecordingAudioOutput* heard = nullptr;
};

TEST_F(ServiceContentTest, SceneBuildsUiAudioAnimatorAndRendererComponents) {
    const auto problems = Load(R"({"objects": [
        {"name": "Menu", "components": [{"type": "Menu"}]},
        {"name": "Bar", "components": [{"type": "Image", "fields": {"fillAmount": 1.7, "color": [1, 0, 0, 0.5], "sprite": "ui/bar"}}]},
        {"name": "Label", "components": [{"type": "Text", "fields": {"text": "<size=35>46%</size>", "fontSize": 20}}]},
        {"name": "Play", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [300, 80, 0]}},
            {"type": "Button", "fields": {"onClick": [{"object": "Menu", "component": "Menu", "method": "Play"}]}}]},
        {"name": "Music", "components": [{"type": "AudioSource", "fields": {"clip": "Theme", "loop": true, "volume": 4}}]},
        {"name": "Nun", "components": [{"type": "Animator", "fields": {"floatParameters": ["Speed"], "boolParameters": ["Walk"]}}]},
        {"name": "Lamp", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "mainTexture": "lamp",
            "colors": [{"name": "_EmissionColor", "value": [1, 1, 0, 1]}]}}]}
    ]})");
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(problems.empty()) << problems.front();
    const Image& bar = *engine->Find("Bar")->GetComponent<Image>();
    // The scene's 1.7 is above the range and is cut to 1, as is the volume of 4 further down.
    EXPECT_EQ(bar.fillAmount(), 1);
    EXPECT_EQ(bar.alpha(), 0.5f);
    EXPECT_EQ(bar.sprite().name(), "ui/bar");
    // The size markup stays in the stored text; loading does not strip it.
    EXPECT_EQ(engine->Find("Label")->GetComponent<Text>()->text(), "<size=35>46%</size>");

    // The scene bound the handler by object, component and method name, so this one press must
    // raise plays from 0 to 1.
    engine->Find("Play")->GetComponent<Button>()->Press();
    EXPECT_EQ(engine->Find("Menu")->GetComponent<Menu>()->plays, 1);

    const AudioSource& music = *engine->Find("Music")->GetComponent<AudioSource>();
    EXPECT_EQ(music.volume(), 1);
    ASSERT_EQ(heard->events.size(), 1u);  // a source with a clip plays when the scene comes alive
    EXPECT_EQ(heard->events[0].clip, "Theme");
    EXPECT_TRUE(heard->events[0].loop);

    Animator& nun = *engine->Find("Nun")->GetComponent<Animator>();
    nun.SetBool("Walk", true);
    EXPECT_TRUE(nun.GetBool("Walk"));
    const Material& lamp = engine->Find("Lamp")->GetComponent<MeshRenderer>()->material();
    EXPECT_EQ(lamp.GetColor("_EmissionColor"), (Color{1, 1, 0, 1}));
    EXPECT_EQ(lamp.mainTexture().name(), "lamp");
}

TEST_F(ServiceContentTest, UnknownClipOrUnsafeTextureNameIsAContentError) {
    const auto problems = Load(R"({"objects": [
        {"name": "Music", "components": [{"type": "AudioSource", "fields": {"clip": "Missing"}}]},
        {"name": "Bar", "components": [{"type": "Image", "fields": {"sprite": "../x"}}]}
    ]})");
    // Both objects are reported, so the first bad field does not end the load, and the problems
    // come in scene order.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("clip"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("Missing"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("sprite"), std::string::npos) << problems[1];
}
}  // namespace
