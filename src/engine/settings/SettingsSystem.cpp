/*
 * OnInput reloads the settings when the preferences' change count moves, and Apply hands them to
 * the audio mix, the desktop input and then onChange, skipping whichever of these is absent.
 */
#include "engine/settings/SettingsSystem.h"

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/input/DesktopInput.h"
#include "engine/loop/Engine.h"
#include "engine/settings/SettingsMixOutput.h"

SettingsSystem& SettingsSystem::Install(Engine& engine) {
    AudioSystem& audio = AudioSystem::Of(engine);
    // Wrap only once: a second wrapper would scale twice, turning a volume setting of 0.5 into
    // 0.25.
    if (!dynamic_cast<SettingsMixOutput*>(&audio.output()))
        audio.SetOutput(std::make_unique<SettingsMixOutput>(audio.TakeOutput()));
    return engine.GetOrAddSystem<SettingsSystem>([] { return std::make_unique<SettingsSystem>(); });
}

void SettingsSystem::OnInput(Engine& engine) {
    // The settings live in the preferences: while those are unchanged, so are they.
    const std::uint64_t changes = engine.preferences().changes();
    if (read_ && changes == seenChanges_) return;
    seenChanges_ = changes;
    const GameSettings now = GameSettings::Load();
    // The count can move without a setting differing, so the values are compared too; read_ lets
    // the first reading through even when it equals the defaults.
    if (read_ && now == current_) return;
    current_ = now;
    read_ = true;
    Apply(engine);
}

void SettingsSystem::Apply(Engine& engine) {
    if (auto* mix = dynamic_cast<SettingsMixOutput*>(&AudioSystem::Of(engine).output()))
        mix->SetGains(current_.masterVolume, current_.musicVolume, current_.effectsVolume);
    if (auto* input = engine.GetSystem<DesktopInput>()) {
        input->SetLookSensitivity(current_.lookSensitivity);
        input->SetInvertY(current_.invertY);
    }
    if (onChange) onChange(current_);
}
