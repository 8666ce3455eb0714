/*
 * Checks how SoundManager turns switches, volumes and a stored master flag into what its music and
 * effects sources play. The fixture gives each run an engine whose audio output records events, so
 * a test can tell a request that was heard from one that was dropped. Restart sets up the
 * preferences first, then the recorder, then the manager, because the manager takes its start
 * state from the stored flag. Later tests carry settings across two engines through a shared data
 * folder, and across two scenes through the surviving instance.
 */
#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "frontend/AudioClipsSource.h"
#include "frontend/SoundManager.h"
#include "platform/Preferences.h"
#include "platform/SceneManager.h"
#include "support/EngineFixture.h"

namespace {
AudioClip Clip(const std::string& name) {
    auto data = std::make_shared<AudioClipData>();
    data->name = name;
    data->samples.resize(44100);  // one second
    return AudioClip(data);
}
}  // namespace

// Holds one manager and the recorder behind it. Both pointers are non-owning and are renewed by
// each Restart, so a test must not keep an older copy of them across that call.
class SoundManagerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Restart();
    }
    // A fresh run; `stored` is the master flag's stored text, if any.
    void Restart(const char* stored = nullptr, EngineOptions options = {}) {
        MakeEngine(std::move(options));
        // Written before the manager exists, because its start state depends on it. A null
        // argument leaves the key alone, so a value persisted by an earlier run in the same data
        // folder survives.
        if (stored) Preferences::SetString(SoundManager::kSoundsSettingsKey, stored);
        auto recorder = std::make_unique<RecordingAudioOutput>();
        // The raw pointer is kept because the next line hands ownership to the audio system.
        audio = recorder.get();
        AudioSystem::Of(*engine).SetOutput(std::move(recorder));
        sound = &Add<SoundManager>(Object("Sound"));
    }
    std::size_t Count(AudioEvent::Kind kind, const std::string& clip) const {
        const auto events = audio->Of(kind);
        return static_cast<std::size_t>(
            std::count_if(events.begin(), events.end(), [&](const AudioEvent& e) { return e.clip == clip; }));
    }
    // Compares counts before and after the request, so clicks from earlier in the test do not
    // matter. A heard click adds a OneShot event of its own to the record.
    bool ClickHeard() {
        const std::size_t before = Count(AudioEvent::Kind::OneShot, "click");
        sound->PlayEffect(click);
        return Count(AudioEvent::Kind::OneShot, "click") > before;
    }

    RecordingAudioOutput* audio = nullptr;
    SoundManager* sound = nullptr;
    AudioClip click = Clip("click");
    AudioClip music = Clip("music");
};

TEST_F(SoundManagerTest, CreationMakesTwoSourcesAndQuietMusic) {
    ASSERT_NE(sound->effectsSource(), nullptr);
    ASSERT_NE(sound->musicSource(), nullptr);
    EXPECT_NE(sound->effectsSource(), sound->musicSource());
    EXPECT_EQ(sound->effectsSource()->gameObject().name(), "(AudioSource)FG");
    EXPECT_EQ(sound->musicSource()->gameObject().name(), "(AudioSource)BG");
    EXPECT_EQ(sound->musicSource()->gameObject().parent(), &sound->gameObject());
    // The source starts at 0.1 while musicVolume() below still reports 0: the getters give the
    // manager's stored value, not the source's actual level.
    EXPECT_FLOAT_EQ(sound->musicSource()->volume(), 0.1f);
    EXPECT_FLOAT_EQ(sound->effectsSource()->volume(), 1.0f);
    EXPECT_EQ(sound->effectsVolume(), 0.0f);
    EXPECT_EQ(sound->musicVolume(), 0.0f);
    EXPECT_TRUE(sound->MusicEnabled());
    EXPECT_TRUE(sound->EffectsEnabled());
    EXPECT_EQ(SoundManager::Instance.Get(), sound);
}

TEST_F(SoundManagerTest, TheStoredMasterFlagDecidesWhetherGuardedRequestsAreHeard) {
    struct Case {
        const char* stored;
        bool master;
    };
    // Only "True" and "False" are ever written; anything else keeps the start value.
    const Case cases[] = {{nullptr, true}, {"True", true}, {"False", false}, {"false", false}, {"maybe", true}};
    for (const Case& c : cases) {
        Restart(c.stored);
        const std::string label = c.stored ? c.stored : "(absent)";
        EXPECT_EQ(sound->EnableSounds(), c.master) << label;
        EXPECT_EQ(ClickHeard(), c.master) << label;
        sound->PlayBackgroundMusic(music);
        // Background music goes out as a Play event, whereas the click is a OneShot, so the two
        // requests are counted separately.
        EXPECT_EQ(Count(AudioEvent::Kind::Play, "music"), c.master ? 1u : 0u) << label;
        // Both sources start switched on whatever the flag says.
        EXPECT_TRUE(sound->musicSource()->enabled());
        EXPECT_TRUE(sound->effectsSource()->enabled());
    }
}

TEST_F(SoundManagerTest, WithTheMasterFlagOffOnlyTheTwoArgumentEffectStillPlays) {
    Restart("False");
    sound->SetDefaultBGClip(music);
    sound->Play();
    sound->PlayVocal(Clip("vocal"));
    sound->PlayEffect(click);
    // One check covers the three guarded requests above: the default music, the vocal and the
    // one-argument effect.
    EXPECT_TRUE(audio->events.empty());
    sound->PlayEffect(Clip("alarm"), true);
    EXPECT_EQ(Count(AudioEvent::Kind::Play, "alarm"), 1u);
    // The second argument ends up as the loop flag of the effects source, and the sound is
    // recorded as Play, not OneShot.
    EXPECT_TRUE(sound->effectsSource()->loop);
}

TEST_F(SoundManagerTest, SwitchesSilenceTheirOwnSourceAndOnlyTheMasterFlagTouchesBoth) {
    // Each row gives a change and the state expected after it. The lambdas capture nothing, so
    // they convert to the plain function pointer.
    struct Case {
        const char* name;
        void (*flip)(SoundManager&);
        bool master, musicOn, effectsOn;
    };
    const Case cases[] = {
        {"music off", [](SoundManager& s) { s.SetMusicEnabled(false); }, true, false, true},
        {"effects off", [](SoundManager& s) { s.SetEffectsEnabled(false); }, true, true, false},
        {"sounds off", [](SoundManager& s) { s.SetEnableSounds(false); }, false, false, false},
        {"pause", [](SoundManager& s) { s.Pause(); }, false, false, false},
        {"pause, resume", [](SoundManager& s) {
             s.Pause();
             s.Resume();
         }, true, true, true},
        // The master flag switches both sources back on, whatever the music switch says.
        {"music off, resume", [](SoundManager& s) {
             s.SetMusicEnabled(false);
             s.Resume();
         }, true, true, true},
    };
    for (const Case& c : cases) {
        Restart();
        // Music is started before the change, so isPlaying shows whether the change silenced it
        // or, after a resume, brought it back.
        sound->PlayBackgroundMusic(music);
        c.flip(*sound);
        EXPECT_EQ(sound->EnableSounds(), c.master) << c.name;
        EXPECT_EQ(sound->musicSource()->enabled(), c.musicOn) << c.name;
        EXPECT_EQ(sound->musicSource()->isPlaying(), c.musicOn) << c.name;
        EXPECT_EQ(sound->effectsSource()->enabled(), c.effectsOn) << c.name;
        // A click needs both the master flag and the effects source: with only the music off it is
        // still heard, after a pause it is not.
        EXPECT_EQ(ClickHeard(), c.master && c.effectsOn) << c.name;
    }
    // The switches never write the master flag's neighbours.
    Restart();
    sound->Pause();
    EXPECT_TRUE(sound->MusicEnabled());
    EXPECT_TRUE(sound->EffectsEnabled());
}

TEST_F(SoundManagerTest, MusicRequestedWhileTheMusicSwitchIsOffIsNotHeard) {
    sound->SetMusicEnabled(false);
    sound->PlayBackgroundMusic(music);
    EXPECT_FALSE(sound->musicSource()->isPlaying());
    EXPECT_EQ(Count(AudioEvent::Kind::Play, "music"), 0u);
}

TEST_F(SoundManagerTest, BackgroundMusicLoopsAndStartsAgainWhenRequestedAgain) {
    sound->PlayBackgroundMusic(music);
    Step(30);
    // Asking for the clip that is already playing is not skipped; it produces a second Play event
    // at a later frame.
    sound->PlayBackgroundMusic(music);
    const auto plays = audio->Of(AudioEvent::Kind::Play);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_TRUE(plays[1].loop);
    EXPECT_GT(plays[1].frame, plays[0].frame);
    Step(120);
    EXPECT_TRUE(sound->musicSource()->isPlaying());
}

TEST_F(SoundManagerTest, VolumesAreStoredNeverBelowZeroAndGivenToTheSourceAtMostOne) {
    struct Case {
        float given, stored, volume;
    };
    // The lower bound applies to the stored value and the upper one only to the source: -0.5 is
    // stored as 0, while 1.7 is stored as 1.7 but reaches the source as 1.
    const Case cases[] = {{-0.5f, 0.0f, 0.0f}, {1.7f, 1.7f, 1.0f}, {0.4f, 0.4f, 0.4f}};
    for (const Case& c : cases) {
        sound->SetEffectsVolume(c.given);
        sound->SetMusicVolume(c.given);
        EXPECT_FLOAT_EQ(sound->effectsVolume(), c.stored) << c.given;
        EXPECT_FLOAT_EQ(sound->musicVolume(), c.stored) << c.given;
        EXPECT_FLOAT_EQ(sound->effectsSource()->volume(), c.volume) << c.given;
        EXPECT_FLOAT_EQ(sound->musicSource()->volume(), c.volume) << c.given;
    }
}

TEST_F(SoundManagerTest, VocalsReplaceTheEffectsClipAndStopEffectStopsIt) {
    const AudioClip vocal = Clip("vocal");
    sound->PlayVocal(vocal);
    EXPECT_EQ(sound->effectsSource()->clip, vocal);
    EXPECT_TRUE(sound->IsEffectsPlaying());
    sound->PlayVocal(AudioClip());  // a missing clip is ignored
    EXPECT_EQ(sound->effectsSource()->clip, vocal);
    // An empty clip still stops the vocal, so the argument does not have to match what is playing.
    sound->StopEffect(AudioClip());
    EXPECT_FALSE(sound->IsEffectsPlaying());
}

TEST_F(SoundManagerTest, PlayNeedsADefaultClip) {
    sound->Play();
    // Comparing the whole list requires exactly one warning, and the trailing space is part of the
    // text.
    EXPECT_EQ(Messages(LogLevel::Warning), std::vector<std::string>{"Default Audio Clip is required for SoundManager "});
    EXPECT_TRUE(audio->events.empty());
    sound->SetDefaultBGClip(music);
    sound->Play();
    EXPECT_EQ(sound->musicSource()->clip, music);
    EXPECT_TRUE(sound->musicSource()->isPlaying());
}

TEST_F(SoundManagerTest, APersistedPauseStartsTheNextRunWithTheFlagOff) {
    TempDir dir;
    EngineOptions options;
    options.dataDir = dir.path();
    // The null argument matters in these restarts: a stored text would overwrite the very value
    // that the test expects to find persisted.
    Restart(nullptr, options);
    sound->Pause();
    sound->PersistSetting();
    EXPECT_EQ(Preferences::GetString(SoundManager::kSoundsSettingsKey), "False");
    Restart(nullptr, options);
    EXPECT_FALSE(sound->EnableSounds());
    sound->Resume();
    sound->PersistSetting();
    Restart(nullptr, options);
    EXPECT_TRUE(sound->EnableSounds());
}

TEST_F(SoundManagerTest, ACopyInTheNextSceneLeavesTheFirstInstanceWithItsSettings) {
    // From here on the fixture's sound and audio pointers belong to the replaced engine, so the
    // test goes through Instance instead.
    MakeEngine();  // no manager of the fixture's own
    // Both scenes create the same two objects, so loading the second one brings in a rival for
    // each surviving instance.
    for (const char* scene : {"MainMenu", "GamePlay"})
        engine->RegisterScene(scene, [](Engine& e) {
            e.CreateObject("Sound").AddComponent<SoundManager>();
            e.CreateObject("Clips").AddComponent<AudioClipsSource>();
        });
    ASSERT_TRUE(engine->LoadSceneImmediately("MainMenu"));
    Step();
    SoundManager* first = SoundManager::Instance.Get();
    AudioClipsSource* clips = AudioClipsSource::Instance.Get();
    ASSERT_NE(first, nullptr);
    // Moves the switch off its start value, so a fresh manager taking over would show up as music
    // enabled again.
    first->SetMusicEnabled(false);
    SceneManager::LoadScene("GamePlay");
    Step(3);
    EXPECT_EQ(SoundManager::Instance.Get(), first);
    EXPECT_EQ(AudioClipsSource::Instance.Get(), clips);
    EXPECT_FALSE(first->MusicEnabled());
    int managers = 0;
    // Objects marked destroyed can still be in the list, so they are left out of the count.
    for (GameObject* object : engine->objects())
        if (!object->isDestroyed() && object->GetComponent<SoundManager>()) ++managers;
    EXPECT_EQ(managers, 1);
}

