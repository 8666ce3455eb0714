#pragma once
// The music and effects switches of the settings panels (the main menu's and the level's): a flag
// with an "on" and an "off" face, flipped by a button and handed to the sound manager.
#include "platform/GameObject.h"

class SoundManager;

enum class SoundSwitch { Effects, Music };

// Flips `status`. With both faces absent only the flag flips; otherwise the matching face shows, the
// sound manager (when there is one) is told, and "Effects Status" or "Music Status" is logged.
void FlipSoundSwitch(bool& status, const SceneObject& enable, const SceneObject& disable, SoundSwitch which,
                     SoundManager* sounds);

// Sets `status` and its faces to what the sound manager plays: the manager outlives the scene whose
// switch last changed it, so a newly loaded menu or level starts its switches from it.
void ShowSoundSwitch(bool& status, const SceneObject& enable, const SceneObject& disable, bool on);
