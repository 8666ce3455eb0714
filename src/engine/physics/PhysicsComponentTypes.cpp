/*
 * Hands the registry five component types, one Add for each; a StaticType call builds its
 * description on first use and returns the same object afterwards.
 */
#include "engine/physics/PhysicsComponentTypes.h"

#include "engine/content/ComponentRegistry.h"
#include "platform/CharacterController.h"
#include "platform/Collider.h"
#include "platform/Rigidbody.h"

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Add(BoxCollider::StaticType());
    registry.Add(SphereCollider::StaticType());
    registry.Add(CapsuleCollider::StaticType());
    registry.Add(CharacterController::StaticType());
    registry.Add(Rigidbody::StaticType());
}
