#pragma once
// A door swung by its PersonalTween: its closed pose is the tween's start, its open pose the target.
// Every opening and closing sounds; a locked door (CanOpen false) ignores opening but still closes.
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/Behaviour.h"
#include "world/PersonalTween.h"

class DoorBehaviour : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    bool IsOpen = false;
    AudioClip DoorOpeningSound;
    bool CanOpen = true;

    void Start() override;
    void DoorSound();
    void Open();
    void Close();

private:
    Handle<PersonalTween> tween;
    Handle<AudioSource> auds;
};
