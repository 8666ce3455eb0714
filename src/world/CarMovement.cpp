/*
 * Moves the object towards a marker each frame and reacts to collisions by tag. The marker's
 * position is read afresh every frame, so a marker that moves is followed. Arriving does nothing
 * by itself: the drive ends on a collision with an object tagged "point2".
 */
#include "world/CarMovement.h"

#include "platform/Collision.h"
#include "platform/Rigidbody.h"
#include "platform/Time.h"

namespace {
// The lift that makes the push raise the body.
constexpr float kUpwardsModifier = 3.0f;
}

const ComponentType& CarMovement::StaticType() {
    static const ComponentType type = ComponentType::Of<CarMovement>("CarMovement")
                                          .Field<&CarMovement::camera2>("camera2")
                                          .Field<&CarMovement::witch>("witch")
                                          .Field<&CarMovement::Firstpoint>("Firstpoint")
                                          .Field<&CarMovement::speed>("speed")
                                          .Field<&CarMovement::radius>("radius")
                                          .Field<&CarMovement::power>("power");
    return type;
}

void CarMovement::Update() {
    const Vector3 target = Firstpoint->transform().position();
    // Scaling by the frame time keeps the pace independent of the frame rate: at speed 5, a frame
    // of 0.02 seconds moves the car 0.1 units.
    transform().SetPosition(Vector3::MoveTowards(transform().position(), target, speed * Time::deltaTime()));
}

void CarMovement::OnCollisionEnter(Collision& collision) {
    GameObject& other = collision.gameObject();
    if (other.CompareTag("Animal")) {
        Rigidbody& body = Handle<Rigidbody>(gameObject().GetComponent<Rigidbody>()).Require();
        // The blast is centred on this object's own position, not on the animal or the point of
        // contact.
        body.AddExplosionForce(power, transform().position(), radius, kUpwardsModifier);
    }
    if (other.CompareTag("point2")) {
        SetEnabled(false);
        witch->SetActive(true);
        camera2->SetActive(true);
        // The car's own object goes off last, once the witch and the second camera are on.
        gameObject().SetActive(false);
    }
}
