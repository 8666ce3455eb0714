#include "world/DoorsOpen.h"

#include "platform/Tween.h"

namespace {
constexpr float kOpenSeconds = 2.0f;
}

const ComponentType& DoorsOpen::StaticType() {
    static const ComponentType type = ComponentType::Of<DoorsOpen>("DoorsOpen")
                                          .Field<&DoorsOpen::OpenValue>("OpenValue")
                                          .Field<&DoorsOpen::NeedRotation>("NeedRotation")
                                          .Method<&DoorsOpen::DoorOpen>("DoorOpen");
    return type;
}

void DoorsOpen::Awake() { instance = this; }

// The tweening library's defaults (out-quad, game time, no loops); a turn goes the shortest way per axis.
void DoorsOpen::DoorOpen() {
    if (NeedRotation)
        Tweens::LocalRotate(transform(), OpenValue, kOpenSeconds);
    else
        Tweens::LocalMove(transform(), OpenValue, kOpenSeconds);
}
