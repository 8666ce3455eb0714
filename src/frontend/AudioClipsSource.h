#pragma once
// The catalogue of the clips the scripts play: callers name an entry and hand it to the sound
// manager. One live instance survives scene loads.
#include "platform/AudioClip.h"
#include "platform/Behaviour.h"

class AudioClipsSource : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    static inline Handle<AudioClipsSource> Instance;

    AudioClip MainMenuClip;
    AudioClip PlayButtonClick;
    AudioClip GenericButtonClip;
    AudioClip EndPoint;
    AudioClip LevelFailedClip;
    AudioClip LevelSuccessClip;
    AudioClip PickBtnClip;
    AudioClip DoorOpen;
    AudioClip DoorLocked;
    AudioClip Trap1;
    AudioClip Trap2;
    AudioClip Trap3;
    AudioClip PlayerScream;
    AudioClip MaleScream;
    AudioClip NanniAttack;

    void Awake() override;
};
