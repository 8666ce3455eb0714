/*
 * Keeps a caller's flag, its two faces and the sound manager in step. Flipping pushes the new
 * state out to the manager; showing takes a given state in and tells the manager nothing.
 */
#include "frontend/SoundSwitch.h"

#include <string>

#include "frontend/SoundManager.h"
#include "platform/Log.h"
#include "platform/TextFormat.h"

void FlipSoundSwitch(bool& status, const SceneObject& enable, const SceneObject& disable, SoundSwitch which,
                     SoundManager* sounds) {
    status = !status;
    if (!enable && !disable) return;
    enable->SetActive(status);
    disable->SetActive(!status);
    const bool music = which == SoundSwitch::Music;
    if (sounds != nullptr) {
        if (music) sounds->SetMusicEnabled(status);
        else sounds->SetEffectsEnabled(status);
    }
    Log::Message(std::string(music ? "Music Status" : "Effects Status") + TextFormat::Bool(status));
}

void ShowSoundSwitch(bool& status, const SceneObject& enable, const SceneObject& disable, bool on) {
    status = on;
    // Each face is checked separately, so either may be absent.
    if (enable) enable->SetActive(on);
    if (disable) disable->SetActive(!on);
}
