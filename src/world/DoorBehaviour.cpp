#include "world/DoorBehaviour.h"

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

// Every object here may move; there is no static flag to clear, so only the components are taken.
void DoorBehaviour::Start() {
    tween = gameObject().GetComponent<PersonalTween>();
    auds = gameObject().GetComponent<AudioSource>();
}

void DoorBehaviour::DoorSound() { auds->PlayOneShot(DoorOpeningSound); }

void DoorBehaviour::Open() {
    if (!CanOpen) return;
    IsOpen = true;
    DoorSound();
    tween->SimulateTweenBehaviour(false);
}

void DoorBehaviour::Close() {
    IsOpen = false;
    DoorSound();
    tween->SimulateTweenBehaviour(true);
}
