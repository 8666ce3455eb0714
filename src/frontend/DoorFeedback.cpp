/*
 * Start gathers the tagged objects below the roots with their current rotation, and Update
 * compares each one with its rotation of the frame before. A change from still to turning calls
 * Flash on the crosshair.
 */
#include "frontend/DoorFeedback.h"

#include "frontend/Crosshair.h"

namespace {
// q and -q are the same rotation, hence the absolute value. For unit quaternions 0.99999 is a turn
// of about half a degree, so smaller differences count as standing still.
bool Turned(const Quaternion& a, const Quaternion& b) {
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    return (dot < 0 ? -dot : dot) < 0.99999f;
}
}  // namespace

const ComponentType& DoorFeedback::StaticType() {
    static const ComponentType type = ComponentType::Of<DoorFeedback>("DoorFeedback")
                                          .Field<&DoorFeedback::roots>("roots")
                                          .Field<&DoorFeedback::crosshair>("crosshair");
    return type;
}

void DoorFeedback::Collect(GameObject& object) {
    if (object.CompareTag("Door")) watched_.push_back({SceneObject(object), object.transform().localRotation(), false});
    for (GameObject* child : object.children()) Collect(*child);
}

void DoorFeedback::Start() {
    // A second Start would otherwise watch the same doors twice.
    watched_.clear();
    for (const SceneObject& root : roots)
        if (root) Collect(*root);
}

void DoorFeedback::Update() {
    for (Watched& watched : watched_) {
        if (!watched.door) continue;
        const Quaternion now = watched.door->transform().localRotation();
        const bool moving = Turned(now, watched.last);
        // Only the start of a swing flashes; a door standing or still turning shows nothing more.
        if (moving && !watched.moving && crosshair) crosshair->Flash();
        watched.last = now;
        watched.moving = moving;
    }
}
