/*
 * Steps the object towards a marker each frame by at most speed times the frame time, reading the
 * marker's position afresh; at the default speed of 0 it stays put.
 */
#include "world/ZebraMovement.h"

#include "platform/Time.h"

const ComponentType& ZebraMovement::StaticType() {
    static const ComponentType type = ComponentType::Of<ZebraMovement>("ZebraMovement")
                                          .Field<&ZebraMovement::Firstpoint>("Firstpoint")
                                          .Field<&ZebraMovement::speed>("speed");
    return type;
}

void ZebraMovement::Update() {
    const Vector3 target = Firstpoint->transform().position();
    transform().SetPosition(Vector3::MoveTowards(transform().position(), target, speed * Time::deltaTime()));
}
