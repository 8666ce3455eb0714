#pragma once
// The sound of a level, on the level's own object so only the level on stage is heard: its music bed
// and room tone, the player's footsteps on its floor, and the alert and the scream when an enemy
// catches the player (its camera shake appears), and the pick when one of the level's things is taken
// (the pick and next-task buttons switch them off). Everything goes through the sound manager, so the
// sound, music and effects switches govern it.
#include <vector>

#include "platform/AudioClip.h"
#include "platform/Behaviour.h"
#include "platform/Vector3.h"

// A stretch of floor with its own footstep: x and z between `min` and `max` (y is not looked at).
struct FloorSound {
    Vector3 min;
    Vector3 max;
    AudioClip footstep;
    static const RecordType& Record();
};

class LevelSound : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    AudioClip music;
    AudioClip ambience;
    AudioClip footstep;              // anywhere no floor below names its own
    std::vector<FloorSound> floors;  // the first that holds the player's place sounds its step
    float stride = 0.75f;  // metres walked between two footsteps
    SceneObject player;
    SceneObject caughtCue;  // switched on by the enemy that catches the player
    AudioClip alert;
    AudioClip scream;
    std::vector<SceneObject> pickables;
    AudioClip pick;

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Walked();
    void Picked();
    const AudioClip& StepAt(Vector3 at) const;
    void KeepRoomTone(class SoundManager& sound);
    void Effect(const AudioClip& clip);

    Vector3 last_;
    float walked_ = 0;
    bool tracking_ = false;
    bool caught_ = false;
    bool ambiencePlaying_ = false;
    std::vector<char> shown_;  // which pickables were showing last frame; sized at start
};
