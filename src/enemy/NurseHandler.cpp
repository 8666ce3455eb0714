#include "enemy/NurseHandler.h"

#include "platform/Collider.h"
#include "platform/Debug.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "world/DoorsOpen.h"

namespace {
constexpr float kDoorRayLength = 2.0f;
}

const ComponentType& NurseHandler::StaticType() {
    static const ComponentType type = ComponentType::Of<NurseHandler>("NurseHandler")
                                          .Field<&NurseHandler::ShakeCamera>("ShakeCamera")
                                          .Method<&NurseHandler::Raycasting>("Raycasting");
    return type;
}

// Overwritten without a check, so with several instances the last one to awake is the one found.
void NurseHandler::Awake() { instance = this; }

void NurseHandler::Update() {
    Debug::DrawRay(transform().position(), transform().forward() * kDoorRayLength, Color(1, 0, 0, 1));
    Raycasting();
}

void NurseHandler::Raycasting() {
    RaycastHit hit;
    if (!Physics::Raycast(transform().position(), transform().forward(), hit, kDoorRayLength)) return;
    // The object that owns the hit collider, not its rigid body's: a door leaf's collider may sit on a
    // child of the moving body.
    GameObject& door = hit.collider->gameObject();
    if (!door.CompareTag("Door")) return;
    DoorsOpen* opener = door.GetComponent<DoorsOpen>();
    // A "Door" without the opening component is left shut; the author is told once per door in view.
    if (opener == nullptr) {
        if (!(unopenableDoor == &door)) Log::Warning("Door " + door.Path() + " met by " + gameObject().Path() + " has no DoorsOpen");
        unopenableDoor = &door;
        return;
    }
    opener->DoorOpen();
}
