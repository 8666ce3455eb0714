#pragma once
// Applies the player's settings as they change: the volumes to the mix, the look to the desktop
// input, and the display ones to whoever shows the game (the window). It reads them once a frame,
// from the preferences the settings menu writes, so a change shows at once without a restart.
#include <cstdint>
#include <functional>

#include "engine/loop/EngineSystem.h"
#include "platform/GameSettings.h"

class SettingsSystem : public EngineSystem {
public:
    // Puts the volume settings between the audio system and its current output.
    static SettingsSystem& Install(Engine& engine);

    void OnInput(Engine& engine) override;
    const GameSettings& current() const { return current_; }
    // Told of each change (and of the first reading) after the volumes and the look are applied.
    std::function<void(const GameSettings&)> onChange;

private:
    void Apply(Engine& engine);

    GameSettings current_;
    bool read_ = false;
    std::uint64_t seenChanges_ = 0;  // the preferences' change count when last read
};
