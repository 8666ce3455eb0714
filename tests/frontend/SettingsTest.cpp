// The desktop settings: stepped and saved by the settings menu beside the game's own keys, read back
// at the next start, and applied while running (volumes reach the mixer, the look the input).
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/input/DesktopInput.h"
#include "engine/settings/SettingsSystem.h"
#include "frontend/SettingsMenu.h"
#include "platform/AudioSource.h"
#include "platform/UI.h"
#include "support/EngineFixture.h"

namespace {
// The samples are value-initialized, so the clip is silent, but its length is not zero and a
// source has something to play.
AudioClip Clip() {
    auto data = std::make_shared<AudioClipData>();
    data->name = "tone";
    data->samples.resize(44100);
    return AudioClip(data);
}

class SettingsTest : public EngineFixture {
protected:
    // Builds a new engine over the same data folder, so preferences saved under one engine are
    // there for the next to read. Calling it twice in a test stands for quitting and starting
    // again.
    void Restart() {
        EngineOptions options;
        options.dataDir = data.path();
        MakeEngine(options);
    }
    TempDir data;
};

TEST_F(SettingsTest, MenuStepsSavesAndShowsEachSettingWithoutTouchingTheGamesKeys) {
    Restart();
    GameObject& panel = Object("SettingsPanel");
    GameObject& label = Object("Value", &panel);
    Text& shown = Add<Text>(label);
    auto& menu = Add<SettingsMenu>(panel);
    menu.masterVolume = &shown;
    menu.CycleMasterVolume();
    EXPECT_EQ(shown.text(), "90%");
    menu.CycleMasterVolume();
    menu.CycleLookSensitivity();
    menu.ToggleInvertY();
    menu.CycleFrameCap();
    menu.CycleResolution();
    // Plain auto takes a copy, which must outlive the engine that the next Restart replaces.
    const auto keys = engine->preferences().values();

    Restart();
    const GameSettings read = GameSettings::Load();
    // Master volume was stepped twice, from 1 to 0.9 to 0.8; the other settings moved one step
    // each from their defaults.
    EXPECT_FLOAT_EQ(read.masterVolume, 0.8f);
    EXPECT_FLOAT_EQ(read.lookSensitivity, 1.5f);
    EXPECT_TRUE(read.invertY);
    EXPECT_EQ(read.frameCap, 120);
    EXPECT_EQ(read.windowWidth, 1600);
    EXPECT_EQ(read.windowHeight, 900);
    // With position 0, rfind can match only at the start of the key, which makes this a prefix
    // test.
    for (const auto& [key, value] : keys) EXPECT_EQ(key.rfind("settings_", 0), 0u) << key << " is not a settings key";
}

TEST_F(SettingsTest, ValuesOutOfRangeAreHeldInRangeAndStepsWrap) {
    // These go straight into the preferences, past the menu's steps, so Load has to do the
    // clamping: 7 comes down to 1, -3 up to 0.25 and -5 up to 0.
    Preferences::SetFloat(GameSettings::kMasterVolume, 7);
    Preferences::SetFloat(GameSettings::kLookSensitivity, -3);
    Preferences::SetInt(GameSettings::kFrameCap, -5);
    const GameSettings read = GameSettings::Load();
    EXPECT_EQ(read.masterVolume, 1);
    EXPECT_EQ(read.lookSensitivity, 0.25f);
    EXPECT_EQ(read.frameCap, 0);
    EXPECT_EQ(SettingsMenu::NextVolume(0), 1);
    EXPECT_EQ(SettingsMenu::NextSensitivity(4), 0.25f);
    EXPECT_EQ(SettingsMenu::NextFrameCap(0), 30);
    EXPECT_EQ(SettingsMenu::NextFrameCap(77), 60) << "an unknown cap steps to the default";
}

TEST_F(SettingsTest, VolumesReachTheMixerAndFollowChangesWhileSounding) {
    auto recorder = std::make_unique<RecordingAudioOutput>();
    // The reference is taken before the pointer is moved into the audio system, which owns the
    // recorder from then on.
    RecordingAudioOutput& mixer = *recorder;
    AudioSystem::Of(*engine).SetOutput(std::move(recorder));
    SettingsSystem::Install(*engine);
    GameSettings settings;
    settings.masterVolume = 0.5f;
    settings.musicVolume = 0.4f;
    settings.effectsVolume = 0.8f;
    settings.Save();
    Step();
    // The two objects carry the names SoundManager gives its own music and effects sources.
    auto& music = Add<AudioSource>(Object("(AudioSource)BG"));
    auto& effects = Add<AudioSource>(Object("(AudioSource)FG"));
    music.playOnAwake = false;
    music.clip = Clip();
    music.Play();
    effects.PlayOneShot(Clip());
    ASSERT_FALSE(mixer.Of(AudioEvent::Kind::Play).empty());
    // 0.5 x 0.4 gives 0.2 for the music, and 0.5 x 0.8 gives 0.4 for the effect.
    EXPECT_FLOAT_EQ(mixer.Of(AudioEvent::Kind::Play).back().volume, 0.2f) << "master x music";
    EXPECT_FLOAT_EQ(mixer.Of(AudioEvent::Kind::OneShot).back().volume, 0.4f) << "master x effects";

    // Nothing is played again here, so the new level, 1 x 0.4, has to arrive as a Volume event for
    // the music already sounding.
    settings.masterVolume = 1;
    settings.Save();
    Step();
    ASSERT_FALSE(mixer.Of(AudioEvent::Kind::Volume).empty());
    EXPECT_FLOAT_EQ(mixer.Of(AudioEvent::Kind::Volume).back().volume, 0.4f) << "the sounding music follows";
}

TEST_F(SettingsTest, LookSensitivityAndInvertReachTheInput) {
    auto& input = engine->AddSystem(std::make_unique<DesktopInput>([](int& w, int& h) { w = 1280, h = 720; }, nullptr));
    SettingsSystem::Install(*engine);
    Preferences::SetFloat(GameSettings::kLookSensitivity, 2);
    Preferences::SetInt(GameSettings::kInvertY, 1);
    // The frame has to run before the input is checked, since the preferences were changed after
    // Install.
    Step();
    EXPECT_EQ(input.lookSensitivity(), 2);
    EXPECT_TRUE(input.invertY());
}
}  // namespace
