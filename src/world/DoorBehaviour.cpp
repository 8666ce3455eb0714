/*
 * Opens and closes a door by handing the swing to the PersonalTween on the same object and playing
 * the sound through its AudioSource. Start fetches both, so Open, Close and DoorSound rely on it
 * having run. IsOpen and the sound change at the moment of the request, while the tween first
 * waits out its delay, so IsOpen tells the direction asked for and not the current pose.
 */
#include "world/DoorBehaviour.h"

#include <vector>

#include "platform/Collider.h"

const ComponentType& DoorBehaviour::StaticType() {
    static const ComponentType type = ComponentType::Of<DoorBehaviour>("DoorBehaviour")
                                          .Field<&DoorBehaviour::IsOpen>("IsOpen")
                                          .Field<&DoorBehaviour::DoorOpeningSound>("DoorOpeningSound")
                                          .Field<&DoorBehaviour::CanOpen>("CanOpen")
                                          .Method<&DoorBehaviour::DoorSound>("DoorSound")
                                          .Method<&DoorBehaviour::Open>("Open")
                                          .Method<&DoorBehaviour::Close>("Close");
    return type;
}

void DoorBehaviour::Start() {
    // Movable, not static, with its hierarchy: its colliders, and those of a leaf or frame below it,
    // stop counting as fixed level geometry and follow the swing.
    std::vector<Collider*> colliders;
    gameObject().GetComponentsInChildren(colliders, true);
    for (Collider* collider : colliders) collider->levelGeometry = false;
    tween = gameObject().GetComponent<PersonalTween>();
    auds = gameObject().GetComponent<AudioSource>();
}

void DoorBehaviour::DoorSound() { auds->PlayOneShot(DoorOpeningSound); }

void DoorBehaviour::Open() {
    if (!CanOpen) return;
    IsOpen = true;
    DoorSound();
    // The argument means reverse: false swings towards TargetVector, true back to StartVector.
    tween->SimulateTweenBehaviour(false);
}

void DoorBehaviour::Close() {
    IsOpen = false;
    DoorSound();
    tween->SimulateTweenBehaviour(true);
}
