#pragma once
// A small GamePlay scene for the world and enemy scripts: the game state, the director and the props
// holder (both asleep, so their level set-up does not run), the HUD with its outcome panels, the sound
// manager with a catalogue of named clips, and the physics world. Records of every level share one
// nun, one nurse, one end cinematic and one pickable.
#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsAdsManager.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/physics/PhysicsWorld.h"
#include "frontend/AudioClipsSource.h"
#include "frontend/LevelCompleteHandler.h"
#include "frontend/LevelFailedHandler.h"
#include "frontend/SoundManager.h"
#include "gameplay/GameManagerScript.h"
#include "gameplay/GamePlayHandler.h"
#include "gameplay/LevelsManager.h"
#include "gameplay/UIManager.h"
#include "platform/CharacterController.h"
#include "platform/Collider.h"
#include "support/EngineFixture.h"

class GamePlayStage : public EngineFixture {
protected:
    static constexpr int kLevels = 16;
    static constexpr int kEndCinSeconds = 3;

    void SetUp() override;
    // Runs the stage's first frame (Start of the HUD, which binds the outcome listeners).
    void Begin() { Step(); }

    void PlayLevel(int mode, int level);
    // A named clip, so that played sounds can be told apart.
    static AudioClip Clip(const std::string& name);
    // A trigger volume (box) with a tag, at `position`.
    GameObject& TriggerVolume(const std::string& name, const std::string& tag, Vector3 position, Vector3 size = {1, 1, 1});
    // A solid box on `layer`, shaped before it is switched on.
    GameObject& Solid(const std::string& name, Vector3 position, Vector3 size, int layer = 0);
    // A player capsule walked by its character controller; carries the "Player" tag.
    GameObject& PlayerBody(Vector3 position);
    // Moves a character controller by `step` once per frame for `frames` frames.
    void Walk(GameObject& body, Vector3 step, int frames);

    // The clips played once over, in order, by the sound manager (or by the object at `source`).
    std::vector<std::string> PlayedEffects(const std::string& source = "Sound/(AudioSource)FG") const;

    int failures = 0;
    int completions = 0;

    PhysicsWorld* physics = nullptr;
    RecordingAudioOutput* audio = nullptr;
    GameManagerScript* state = nullptr;
    GamePlayHandler* director = nullptr;
    LevelsManager* props = nullptr;
    UIManager* hud = nullptr;
    AudioClipsSource* clips = nullptr;
    GameObject* nun = nullptr;
    GameObject* nurse = nullptr;
    GameObject* endCinematic = nullptr;
    GameObject* pickable = nullptr;

private:
    GameObject& Panel(const std::string& name, GameObject* parent = nullptr);
    void BuildHud();
    void BuildDirector();
};
